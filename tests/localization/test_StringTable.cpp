#include "LocalizationFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::clearHooks();
        LocalInit(QStringLiteral("Tessapart"), m_dir.filePath(QStringLiteral("languages")),
                  QStringLiteral("English"), QStringLiteral("en"));
    }
    void setText(const QString &key, const QString &text)
    {
        for (TLngItem &item : LngItems)
            if (item.Key == key)
                item.Text = text;
    }
    QTemporaryDir m_dir;
};

// The first twenty-four keys keep their order, so that language files written
// before the table grew read as before; newer keys follow them.
TEST_F(StringTableTest, DefaultTableStartsWithTheTwentyFourKeysInOrder)
{
    const QStringList expected = {
        "Element", "Size", "Disk", "Custom", "ElementsCount", "DiskCount", "DiskSize",
        "Elements", "SummarySize", "OversizedElements", "OversizedSummarySize", "ResultTitle",
        "ElementsSize", "TextFiles", "AllFiles", "CurrentVersion", "Selected", "Of", "Group",
        "SelectFolder", "SureClear", "SelectedSize", "CurrentSize", "TotalSize"};
    QStringList keys;
    for (const TLngItem &item : LngItems)
        keys << item.Key;
    ASSERT_EQ(keys.size(), qsizetype(DefaultLngItems.size()));
    EXPECT_EQ(keys.mid(0, expected.size()), expected);
    EXPECT_EQ(LngItems.at(3).Text, "Custom...");
    EXPECT_EQ(LngItems.at(7).Text, "elements");
    EXPECT_EQ(LngItems.at(8).Text, "Summary size (occupancy percentage)");
    EXPECT_EQ(LngItems.at(20).Text, "Are you sure you want to clear elements list?");
}

struct LocalTextCase {
    const char *key;  // looked up, and given the text below
    const char *text; // null keeps the default text
    QStringList args;
    const char *expected;
};

TEST_F(StringTableTest, LocalTextCases)
{
    const LocalTextCase cases[] = {
        {"sureclear", nullptr, {}, "Are you sure you want to clear elements list?"},
        {"SURECLEAR", nullptr, {}, "Are you sure you want to clear elements list?"},
        {"NoSuchKey", nullptr, {}, "NoSuchKey"},
        {"", nullptr, {}, ""},
        {"SureClear", "", {}, ""},
        {"Custom", "x%1y%0z%2", {"A", "B"}, "xByAz%2"},
        {"Custom", "100%", {"A", "B"}, "100%"},
        {"Custom", "%%1", {"A", "B"}, "%B"},
        {"Custom", "a%1b", {}, "a%1b"},
        {"Custom", "%0%0", {"A"}, "AA"},
        {"Custom", "%x%", {"A"}, "%x%"},
        {"Custom", "%9", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "9"},
        {"Custom", "%:", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "%:"},
        {"Custom", "%/", {"A"}, "%/"},
        {"Custom", "<b>%0</b>", {"&"}, "<b>&</b>"},
    };
    for (const LocalTextCase &c : cases) {
        SetUp();
        const QString key = QString::fromLatin1(c.key);
        if (c.text)
            setText(key, QString::fromUtf8(c.text));
        EXPECT_EQ(LocalText(key, c.args), QString::fromUtf8(c.expected))
            << "key " << c.key << " text " << (c.text ? c.text : "(default)");
    }
}

TEST_F(StringTableTest, KeysMatchFoldingOnlyAsciiLetters)
{
    // Only A to Z fold: a key that matches only under a locale's rules is
    // not found, and comes back as given.
    LngItems.push_back({QStringLiteral("Größe"), QStringLiteral("size")});
    EXPECT_EQ(LocalText(QStringLiteral("GRÖSSE")), "GRÖSSE");
    EXPECT_EQ(LocalText(QStringLiteral("gRöße")), "size");
    EXPECT_EQ(LocalText(QStringLiteral("GRößE")), "size");
    LngItems.push_back({QStringLiteral("Ärger"), QStringLiteral("anger")});
    EXPECT_EQ(LocalText(QStringLiteral("ärger")), "ärger");
}

TEST_F(StringTableTest, FirstMatchingEntryWins)
{
    LngItems.push_back({QStringLiteral("size"), QStringLiteral("second")});
    EXPECT_EQ(LocalText(QStringLiteral("SIZE")), "Size");
}

TEST_F(StringTableTest, NothingBeforeInitialization)
{
    LocalEnabled = false;
    EXPECT_EQ(LocalText(QStringLiteral("SureClear")), "");
    EXPECT_EQ(LocalText(QStringLiteral("NoSuchKey")), "");
}

TEST_F(StringTableTest, LanguageLookups)
{
    Languages = {
        {"English", "English.ini", "", "en", {}},
        {"Deutsch", "Deutsch.ini", "A", "de", {}},
        {"Deutsch (AT)", "Austria.ini", "B", "DE", {}},
        {"Nameless", "Nameless.ini", "", "", {}},
    };
    EXPECT_EQ(GetLanguage(-1), nullptr);
    EXPECT_EQ(GetLanguage(4), nullptr);
    ASSERT_NE(GetLanguage(2), nullptr);
    EXPECT_EQ(GetLanguage(2)->FileName, "Austria.ini");

    const std::pair<const char *, int> byFile[] = {
        {"deutsch.INI", 1}, {"Austria.ini", 2}, {"Missing.ini", 0}, {"", 0}, {"English.ini", 0}};
    for (const auto &[name, index] : byFile)
        EXPECT_EQ(FindLanguageByFile(QString::fromLatin1(name)), index) << name;

    const std::pair<const char *, int> byIso[] = {{"DE", 1}, {"de", 1}, {"ru", 0}, {"EN", 0}, {"", 0}};
    for (const auto &[code, index] : byIso)
        EXPECT_EQ(FindLanguageByISO(QString::fromLatin1(code)), index) << code;
}

// Run in a child process whose environment chooses the system locale.
TEST(SystemLanguage, ReportsTheExpectedCode)
{
    const QByteArray expected = qgetenv("TESSAPART_EXPECT_ISO");
    if (!qEnvironmentVariableIsSet("TESSAPART_EXPECT_ISO"))
        GTEST_SKIP() << "runs as a child of SystemLanguage.FollowsTheSystemLocale";
    EXPECT_EQ(SystemLanguageISO(), QString::fromLatin1(expected));
}

TEST(SystemLanguage, FollowsTheSystemLocale)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"de_AT.UTF-8", "de"}, {"en_US.UTF-8", "en"}, {"C", ""},
        {"haw_US.UTF-8", "haw"}};
    for (const auto &[locale, code] : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANGUAGE"), QString());
        env.insert(QStringLiteral("TESSAPART_EXPECT_ISO"), QString::fromLatin1(code));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SystemLanguage.ReportsTheExpectedCode")});
        ASSERT_TRUE(child.waitForFinished(-1)) << locale;
        EXPECT_EQ(child.exitCode(), 0) << locale << "\n"
                                       << child.readAllStandardOutput().toStdString();
    }
}

} // namespace
