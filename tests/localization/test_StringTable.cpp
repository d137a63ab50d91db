/*
 * Checks the table of texts behind LocalText and the list of languages behind GetLanguage and the
 * FindLanguage functions. StringTableTest sets up the installed localization and its tests then
 * edit the items or languages in place. The LocalizationScope tests install objects of their own
 * through guards and check that the previous one comes back. The FreshLocalization pair depends on
 * running in order, the second test looking for traces of the first. The SystemLanguage pair works
 * across processes: one test starts this program again under another locale, and the other does
 * the checking in that child.
 */
#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "LocalizationFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Sets up English as the built-in language, with a languages folder inside a temporary one that
// gets no files here, so the table starts with its default texts.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalInit(QStringLiteral("Tessapart"), m_dir.filePath(QStringLiteral("languages")),
                  QStringLiteral("English"), QStringLiteral("en"));
    }
    // Compares the key exactly, unlike LocalText, which ignores the case of ASCII letters. A key
    // that is not in the table changes nothing.
    void setText(const QString &key, const QString &text)
    {
        for (TLngItem &item : installedLocalization().items())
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
    for (const TLngItem &item : installedLocalization().items())
        keys << item.Key;
    // Stops the test on a wrong size, since the fixed positions read below must exist.
    ASSERT_EQ(keys.size(), qsizetype(DefaultLngItems.size()));
    // Only the first twenty-four keys are compared, so keys added at the end do not break the
    // test, while one inserted among them does.
    EXPECT_EQ(keys.mid(0, expected.size()), expected);
    // Positions count from 0: 3 is Custom, 7 Elements, 8 SummarySize and 20 SureClear.
    EXPECT_EQ(installedLocalization().items().at(3).Text, "Custom...");
    EXPECT_EQ(installedLocalization().items().at(7).Text, "elements");
    EXPECT_EQ(installedLocalization().items().at(8).Text, "Summary size (occupancy percentage)");
    EXPECT_EQ(installedLocalization().items().at(20).Text, "Are you sure you want to clear elements list?");
}

// One lookup. A placeholder is a percent sign and one digit, counted from 0; without a matching
// argument it stays in the text as written.
struct LocalTextCase {
    const char *key;  // looked up, and given the text below
    const char *text; // null keeps the default text
    QStringList args;
    const char *expected;
};

TEST_F(StringTableTest, LocalTextCases)
{
    // In "x%1y%0z%2" with A and B, %1 becomes B, %0 becomes A, and %2 stays for want of a third
    // argument. The colon and the slash are the ASCII neighbours of the digits: taken as digits
    // they would mean 10 and -1, so "%:" is given eleven arguments to show that it still does not
    // pick the last one.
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
        // Sets the table up again for each case, so that a text set by one case does not reach the
        // next.
        SetUp();
        const QString key = QString::fromLatin1(c.key);
        // Null and "" differ: null leaves the default text, while "" stores an empty text, which
        // must come back empty and not as the key.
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
    installedLocalization().items().push_back({QStringLiteral("Größe"), QStringLiteral("size")});
    // Full case folding would match this with "Größe", because ß becomes SS. Here nothing matches,
    // so the key itself is returned.
    EXPECT_EQ(LocalText(QStringLiteral("GRÖSSE")), "GRÖSSE");
    // Only ASCII letters differ in case here; ö and ß are the same characters as in the stored
    // key.
    EXPECT_EQ(LocalText(QStringLiteral("gRöße")), "size");
    EXPECT_EQ(LocalText(QStringLiteral("GRößE")), "size");
    installedLocalization().items().push_back({QStringLiteral("Ärger"), QStringLiteral("anger")});
    // The only difference is Ä against ä, which is not folded, so the entry is not found.
    EXPECT_EQ(LocalText(QStringLiteral("ärger")), "ärger");
}

TEST_F(StringTableTest, FirstMatchingEntryWins)
{
    // The new entry stands after the default "Size", and both match "SIZE" once case is ignored.
    // The default text comes back, not "second".
    installedLocalization().items().push_back({QStringLiteral("size"), QStringLiteral("second")});
    EXPECT_EQ(LocalText(QStringLiteral("SIZE")), "Size");
}

TEST_F(StringTableTest, NothingBeforeInitialization)
{
    // While disabled, even an unknown key gives an empty text; when enabled it would come back as
    // the key.
    installedLocalization().setEnabled(false);
    EXPECT_EQ(LocalText(QStringLiteral("SureClear")), "");
    EXPECT_EQ(LocalText(QStringLiteral("NoSuchKey")), "");
}

TEST_F(StringTableTest, LanguageLookups)
{
    // Two entries share the code de in different case, to show which one wins, and the last has no
    // code, to show that an empty search does not match it.
    installedLocalization().languages() = {
        {"English", "English.ini", "", "en", {}, {}},
        {"Deutsch", "Deutsch.ini", "A", "de", {}, {}},
        {"Deutsch (AT)", "Austria.ini", "B", "DE", {}, {}},
        {"Nameless", "Nameless.ini", "", "", {}, {}},
    };
    EXPECT_EQ(GetLanguage(-1), nullptr);
    EXPECT_EQ(GetLanguage(4), nullptr);
    ASSERT_NE(GetLanguage(2), nullptr);
    EXPECT_EQ(GetLanguage(2)->FileName, "Austria.ini");

    // 0 stands both for the first language and for nothing found, so "Missing.ini" and
    // "English.ini" give the same result.
    const std::pair<const char *, int> byFile[] = {
        {"deutsch.INI", 1}, {"Austria.ini", 2}, {"Missing.ini", 0}, {"", 0}, {"English.ini", 0}};
    for (const auto &[name, index] : byFile)
        EXPECT_EQ(FindLanguageByFile(QString::fromLatin1(name)), index) << name;

    // "DE" gives 1 although entry 2 is spelled exactly so: the first match without regard to case
    // wins. An empty code gives 0, not 3.
    const std::pair<const char *, int> byIso[] = {{"DE", 1}, {"de", 1}, {"ru", 0}, {"EN", 0}, {"", 0}};
    for (const auto &[code, index] : byIso)
        EXPECT_EQ(FindLanguageByISO(QString::fromLatin1(code)), index) << code;
}

// Run in a child process whose environment chooses the system locale.
// The lookups read the localization a guard installed; an inner guard hides
// the outer one for its lifetime, and without any the lookups find nothing.
TEST(LocalizationScope, LookupsFollowTheInstalledLocalization)
{
    TLocalization outer;
    outer.initBuiltIn();
    // Index 1 is the key Size, which the lookups below ask for.
    outer.items()[1].Text = QStringLiteral("outer");
    TLocalization inner;
    inner.reset(QStringLiteral("Tessapart"), QStringLiteral("/nonexistent"), QStringLiteral("Deutsch"),
                QStringLiteral("de"), {});
    inner.items()[1].Text = QStringLiteral("inner");
    // Remembered so that the end of the test can check that the outer guard puts back what was
    // installed before it.
    TLocalization *const installedByTestMain = TLocalizationScope::current();
    {
        const TLocalizationScope outerScope(outer);
        EXPECT_EQ(LocalText(QStringLiteral("Size")), "outer");
        EXPECT_EQ(GetLanguage(0), nullptr) << "initBuiltIn lists no languages";
        {
            const TLocalizationScope innerScope(inner);
            EXPECT_EQ(TLocalizationScope::current(), &inner);
            EXPECT_EQ(LocalText(QStringLiteral("Size")), "inner");
            // 0 could also mean that nothing was found, so the checks after it confirm that entry
            // 0 is the built-in Deutsch, listed although its folder does not exist.
            EXPECT_EQ(FindLanguageByISO(QStringLiteral("DE")), 0);
            ASSERT_NE(GetLanguage(0), nullptr);
            EXPECT_EQ(GetLanguage(0)->FileName, "Deutsch.ini");
        }
        EXPECT_EQ(TLocalizationScope::current(), &outer);
        EXPECT_EQ(LocalText(QStringLiteral("Size")), "outer");
    }
    EXPECT_EQ(TLocalizationScope::current(), installedByTestMain);
    EXPECT_EQ(outer.items()[1].Text, "outer") << "each instance keeps its own table";
    EXPECT_EQ(inner.items()[1].Text, "inner");
}

// Until it is set up, an installed localization gives empty texts and the
// language files and the menu leave everything as it is.
TEST(LocalizationScope, NotSetUpDoesNothing)
{
    TLocalization other;
    const TLocalizationScope scope(other);
    QTemporaryDir dir;
    QMenu menu;
    EXPECT_EQ(LocalText(QStringLiteral("Size")), "");
    EXPECT_EQ(GetLanguage(0), nullptr);
    EXPECT_EQ(FindLanguageByFile(QStringLiteral("English.ini")), 0);
    BuildLanguagesMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    // These three calls have no result to compare; the checks below show that they neither enabled
    // the localization nor filled its lists.
    ScanLanguageFiles();
    LoadLanguageFile(0);
    SaveLanguageFile(-1);
    EXPECT_FALSE(other.isEnabled());
    EXPECT_TRUE(other.languages().isEmpty());
    EXPECT_TRUE(other.items().isEmpty());
}

// Every test starts with a localization of its own that is not set up: what
// an earlier test set up or changed does not reach it.
TEST(FreshLocalization, ChangedByTheFirstTest)
{
    LocalInitBuiltIn();
    installedLocalization().items()[1].Text = QStringLiteral("changed");
    EXPECT_EQ(LocalText(QStringLiteral("Size")), "changed");
}

// Tells something only when it runs after ChangedByTheFirstTest in the same process, which is
// GoogleTest's default order.
TEST(FreshLocalization, NotSeenByTheNextTest)
{
    EXPECT_FALSE(installedLocalization().isEnabled());
    EXPECT_EQ(LocalText(QStringLiteral("Size")), "");
    LocalInitBuiltIn();
    EXPECT_EQ(LocalText(QStringLiteral("Size")), "Size");
}

TEST(SystemLanguage, ReportsTheExpectedCode)
{
    const QByteArray expected = qgetenv("TESSAPART_EXPECT_ISO");
    // Whether the variable is set is asked separately, because qgetenv gives an empty value both
    // when it is unset and when it is empty, and an empty code is what the "C" locale case
    // expects.
    if (!qEnvironmentVariableIsSet("TESSAPART_EXPECT_ISO"))
        GTEST_SKIP() << "runs as a child of SystemLanguage.FollowsTheSystemLocale";
    EXPECT_EQ(SystemLanguageISO(), QString::fromLatin1(expected));
}

TEST(SystemLanguage, FollowsTheSystemLocale)
{
    // "C" names no language and gives an empty code; "haw" shows that a three-letter code is not
    // cut to two.
    const std::pair<const char *, const char *> cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"de_AT.UTF-8", "de"}, {"en_US.UTF-8", "en"}, {"C", ""},
        {"haw_US.UTF-8", "haw"}};
    for (const auto &[locale, code] : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL takes precedence over LANG and the other LC_ variables, and LANGUAGE is emptied
        // so that a preference set on the machine does not decide the result.
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANGUAGE"), QString());
        env.insert(QStringLiteral("TESSAPART_EXPECT_ISO"), QString::fromLatin1(code));
        QProcess child;
        child.setProcessEnvironment(env);
        // Starts this same program with a filter that selects only the checking test, so the child
        // does not start children of its own.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SystemLanguage.ReportsTheExpectedCode")});
        // -1 waits without a time limit.
        ASSERT_TRUE(child.waitForFinished(-1)) << locale;
        // The exit code is not 0 when the child's check fails; its output is then added to the
        // message here.
        EXPECT_EQ(child.exitCode(), 0) << locale << "\n"
                                       << child.readAllStandardOutput().toStdString();
    }
}

} // namespace
