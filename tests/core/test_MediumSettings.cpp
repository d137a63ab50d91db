// The chosen medium in settings.ini, and the disk-size presets.
#include "DiscMedium.h"
#include "IniFile.h"
#include "Settings.h"
#include "../model/PrintQString.h"

#include <gtest/gtest.h>

// The rows are compared by index, so inserting or reordering a preset fails here. The last row
// takes its name and its bytes from the two arguments of BuildDiskSizePresets.
TEST(MediumSettings, PresetsKeepTheirRowsAndDvd9HoldsWhatADoubleLayerDvdHolds)
{
    const TDiskSizePresets presets = BuildDiskSizePresets(QStringLiteral("Custom..."), 1234);
    // The CD rows count binary megabytes, 700 * 1048576 = 734003200. The DVD 9 row is 4171712
    // sectors of 2048 bytes = 8543666176, exactly the smaller of the two double-layer media in the
    // sector table below.
    const std::pair<const char *, qint64> expected[] = {
        {"CD (650MB)", 681574400},      {"CD (700MB)", 734003200},
        {"CD (800MB)", 838860800},      {"DVD 5 (4.7GB)", 4699500000},
        {"DVD 9 (8.5GB)", 8543666176},  {"Custom...", 1234},
    };
    // The bound is the preset count, not the size of the table above, so the table needs a row for
    // each preset or the loop reads past its end.
    for (int i = 0; i < DiskSizePresetCount; ++i) {
        EXPECT_EQ(presets[size_t(i)].Name, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(presets[size_t(i)].Bytes, expected[i].second);
    }
    // Both double-layer DVDs hold it.
    for (const char *key : {"MediumDvdMinusRDL", "MediumDvdPlusRDL"})
        EXPECT_GE(FindDiscMedium(QString::fromLatin1(key))->bytes(), presets[4].Bytes) << key;
}

TEST(MediumSettings, MediaBySectors)
{
    // Sectors hold 2048 bytes of data: 360000 of them make the 737280000 bytes of an 80 minute
    // CD-R.
    const std::pair<const char *, qint64> expected[] = {
        {"MediumCdr74", 333000},      {"MediumCdr80", 360000},      {"MediumDvdMinusR", 2298496},
        {"MediumDvdPlusR", 2295104},  {"MediumDvdMinusRDL", 4171712}, {"MediumDvdPlusRDL", 4173824},
        {"MediumBdr25", 12219392},    {"MediumBdr50", 24438784},    {"MediumBdrXL100", 48878592},
        {"MediumBdrXL128", 62500864},
    };
    // Stops the test on a different count, as the loop indexes both tables with the same i.
    ASSERT_EQ(DiscMedia().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(DiscMedia()[i].Key, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(DiscMedia()[i].Sectors, expected[i].second);
    }
    // The lookup ignores case and returns the address of the entry itself, so DiscMedia() must
    // give the same table on each call and not a copy. An unknown or empty key gives nullptr.
    EXPECT_EQ(FindDiscMedium(QStringLiteral("mediumbdr25")), &DiscMedia()[6]);
    EXPECT_EQ(FindDiscMedium(QStringLiteral("Floppy")), nullptr);
    EXPECT_EQ(FindDiscMedium(QString()), nullptr);
}

TEST(MediumSettings, ReadFromDiskSection)
{
    // A key in other case reads as the table's own spelling. An unknown name, an empty value and a
    // file without the key read as no medium.
    const std::pair<const char *, const char *> cases[] = {
        {"[disk]\r\nmedium=MediumCdr80\r\n", "MediumCdr80"},
        {"[disk]\r\nmedium=mediumcdr80\r\n", "MediumCdr80"},
        {"[disk]\r\nmedium=Floppy\r\n", ""},
        {"[disk]\r\nmedium=\r\n", ""},
        {"[disk]\r\ndiskprofile=4\r\n", ""},
    };
    for (const auto &[text, medium] : cases) {
        IniFile ini;
        ini.SetText(QString::fromLatin1(text));
        TSettings s;
        ReadSettings(ini, s);
        EXPECT_EQ(s.Medium, QString::fromLatin1(medium)) << text;
    }
}

TEST(MediumSettings, WrittenOnlyOnceChosenAndAfterTheExistingKeys)
{
    TSettings s;
    TWindowPlacement p;
    IniFile fresh;
    WriteSettings(fresh, s, p);
    // Keys are compared in file order, so a new key may only follow the existing ones.
    EXPECT_EQ(fresh.Keys(QStringLiteral("disk")),
              (QStringList{"unlimiteddisks", "diskcount", "diskcustomlo", "diskcustomhi", "diskprofile"}));

    s.Medium = QStringLiteral("MediumBdr25");
    IniFile chosen;
    chosen.SetText(fresh.Text());
    WriteSettings(chosen, s, p);
    EXPECT_EQ(chosen.Keys(QStringLiteral("disk")),
              (QStringList{"unlimiteddisks", "diskcount", "diskcustomlo", "diskcustomhi", "diskprofile", "medium"}));
    EXPECT_EQ(chosen.ReadString(QStringLiteral("disk"), QStringLiteral("medium")), QStringLiteral("MediumBdr25"));

    // Back to bytes: the key stays and says so.
    s.Medium.clear();
    WriteSettings(chosen, s, p);
    // The default "x" tells an empty value from a missing key, which would return "x".
    EXPECT_EQ(chosen.ReadString(QStringLiteral("disk"), QStringLiteral("medium"), QStringLiteral("x")), QString());
    TSettings read;
    ReadSettings(chosen, read);
    EXPECT_EQ(read.Medium, QString());
}

TEST(MediumSettings, KeepStructureWrittenOnlyOnceSetAndReadBack)
{
    TSettings s;
    TWindowPlacement p;
    IniFile ini;
    WriteSettings(ini, s, p);
    EXPECT_FALSE(ini.HasKey(QStringLiteral("disk"), QStringLiteral("keepstructure")));

    s.Medium = QStringLiteral("MediumCdr80");
    s.KeepStructure = true;
    WriteSettings(ini, s, p);
    // With both optional keys written, medium comes before keepstructure.
    EXPECT_EQ(ini.Keys(QStringLiteral("disk")), (QStringList{"unlimiteddisks", "diskcount", "diskcustomlo",
                                                             "diskcustomhi", "diskprofile", "medium", "keepstructure"}));
    TSettings read;
    ReadSettings(ini, read);
    EXPECT_TRUE(read.KeepStructure);

    // Turned off again: the key stays and says so.
    s.KeepStructure = false;
    WriteSettings(ini, s, p);
    // Checked before reading, since a missing key could also end up as false.
    ASSERT_TRUE(ini.HasKey(QStringLiteral("disk"), QStringLiteral("keepstructure")));
    // The same object still holds true from the first read, so false has to come from this one.
    ReadSettings(ini, read);
    EXPECT_FALSE(read.KeepStructure);
}
