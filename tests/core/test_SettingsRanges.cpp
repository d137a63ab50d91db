// Values in settings.ini that would harm the window read as their defaults
// (or the nearest sound value), silently; sound values read as written.
#include "../model/PrintQString.h"

#include "IniFile.h"
#include "Settings.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *ini;
    int diskCount;
    qint64 customSize;
    int profile;
    int splitter;
    const char *language;
};

const Case kCases[] = {
    // Sound values stay.
    {"[disk]\ndiskcount=7\ndiskcustomlo=404532704\ndiskcustomhi=1\ndiskprofile=5\n[view]\nsplitter=733\n[main]\nlanguage=Deutsch.ini",
     7, 4699500000LL, 5, 733, "Deutsch.ini"},
    {"[disk]\ndiskcount=0\ndiskcustomlo=-1\n[view]\nsplitter=0", 0, 4294967295LL, 3, 0, ""},
    {"[view]\nsplitter=1000", 1, 0, 3, 1000, ""},
    // The splitter's share of the width must fit the layout's arithmetic.
    {"[view]\nsplitter=-2147483648", 1, 0, 3, 500, ""},
    {"[view]\nsplitter=1001", 1, 0, 3, 500, ""},
    {"[view]\nsplitter=-1", 1, 0, 3, 500, ""},
    // A negative custom size is no size.
    {"[disk]\ndiskcustomlo=-1\ndiskcustomhi=-1\ndiskprofile=5", 1, 0, 5, 500, ""},
    {"[disk]\ndiskcustomlo=0\ndiskcustomhi=-2147483648", 1, 0, 3, 500, ""},
    // Disk counts below zero and profiles beyond the presets.
    {"[disk]\ndiskcount=-5\ndiskprofile=6", 1, 0, 0, 500, ""},
    {"[disk]\ndiskprofile=-1", 1, 0, 0, 500, ""},
    // A language must be a file inside the languages folder.
    {"[main]\nlanguage=../../etc/passwd", 1, 0, 3, 500, ""},
    {"[main]\nlanguage=/etc/passwd", 1, 0, 3, 500, ""},
    {"[main]\nlanguage=..", 1, 0, 3, 500, ""},
};

class SettingsRanges : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(SettingsRanges, ReadAsUsableValues)
{
    const Case &c = GetParam();
    IniFile ini;
    ini.SetText(QString::fromLatin1(c.ini));
    TSettings s;
    ReadSettings(ini, s);
    EXPECT_EQ(s.DiskCount, c.diskCount);
    EXPECT_EQ(s.CustomDiskSize, c.customSize);
    EXPECT_EQ(s.DiskProfile, c.profile);
    EXPECT_EQ(s.SplitterPos, c.splitter);
    EXPECT_EQ(s.LanguageName, QString::fromLatin1(c.language));
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRanges, ::testing::ValuesIn(kCases));

// A set holds at most 8 parity discs; anything else plans without any.
TEST(SettingsRanges, ParityDiscsFromNoneToEight)
{
    const std::pair<const char *, int> cases[] = {
        {"", 0}, {"[main]\nparitydiscs=2", 2}, {"[main]\nparitydiscs=8", 8},
        {"[main]\nparitydiscs=9", 0}, {"[main]\nparitydiscs=-1", 0}, {"[main]\nparitydiscs=two", 0},
    };
    for (const auto &[text, parity] : cases) {
        IniFile ini;
        ini.SetText(QString::fromLatin1(text));
        TSettings s;
        ReadSettings(ini, s);
        EXPECT_EQ(s.ParityDiscs, parity) << text;
    }
}

TEST(SettingsRanges, WindowPlacementKeepsOnlyAUsableRectangleAndState)
{
    struct {
        const char *ini;
        std::optional<int> left, top, right, bottom, cmd;
    } cases[] = {
        {"[window]\nleft=10\ntop=20\nright=750\nbottom=620\ncmd=3", 10, 20, 750, 620, 3},
        {"[window]\nleft=-2147483648\ntop=20\nright=2147483647\nbottom=620\ncmd=0", {}, 20, {}, 620, {}},
        {"[window]\nleft=500\ntop=600\nright=100\nbottom=50\ncmd=4", {}, {}, {}, {}, {}},
        {"[window]\ncmd=2", {}, {}, {}, {}, 2},
    };
    for (const auto &c : cases) {
        IniFile ini;
        ini.SetText(QString::fromLatin1(c.ini));
        const TWindowPlacement p = ReadWindowPlacement(ini);
        EXPECT_EQ(p.Left, c.left) << c.ini;
        EXPECT_EQ(p.Top, c.top) << c.ini;
        EXPECT_EQ(p.Right, c.right) << c.ini;
        EXPECT_EQ(p.Bottom, c.bottom) << c.ini;
        EXPECT_EQ(p.Cmd, c.cmd) << c.ini;
    }
}
