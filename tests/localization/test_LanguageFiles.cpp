/*
 * Checks how language files are written and read back, byte for byte where the format matters. A
 * test puts .ini files into a temporary folder, calls init() to build the list of languages, then
 * runs SaveLanguageFile or LoadLanguageFile with an index into that list. Results are read from
 * the registered windows, from LocalText, from the file on disk and from the hook calls recorded
 * in m_calls. Files created before init() are found by its scan, while those created after it have
 * to be added to the list by hand.
 */
#include "LocalizationFixtures.h"

#include "FileError.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using fixtures::crlf;
using fixtures::overSection;
using fixtures::shownTexts;
using fixtures::utf16File;
using testsupport::readFile;
using testsupport::writeFile;

// The string table section as the built-in language writes it.
QStringList defaultNonvisual()
{
    // Builds the expected lines in the order of DefaultLngItems, because the writer's output is
    // compared byte for byte. The empty string at the end becomes the blank line that separates
    // this section from the next one.
    QStringList lines{QStringLiteral("[Nonvisual]")};
    for (const TLngItem &item : DefaultLngItems)
        lines << item.Key + u'=' + item.Text;
    lines << QString();
    return lines;
}

// The keys of section Main the writer produces for the test window with the
// default options.
const QStringList kDefaultMainKeys = {
    "btnOpen", "btnOpen_hint", "tbsResult", "rdgMethod", "rdgMethod_item0", "rdgMethod_item1",
    "rdgMethod_hint", "grpShortNames", "chkUnlim", "chkUnlim_hint", "btnDone", "lblSetDisk",
    "tlbMain", "mniFile", "mniOpen", "mniCheckCurrent", "MniUngroupSelected"};

// Gives each test two windows with texts, one window that gets no section in the written file, and
// a record of the hook calls. The windows are held by pointers so that SetUp can replace them when
// a test runs it again.
class LanguageFilesTest : public fixtures::LanguageFolderTest {
protected:
    // Runs before each test, and is also called directly at the start of each round by the tests
    // that loop over cases. For that reason it clears m_calls and builds new windows, so texts
    // translated in one round cannot show up in the next. The order of registration matters too:
    // as long as no window has been activated, Main is written before Dialog.
    void SetUp() override
    {
        LanguageFolderTest::SetUp();
        m_calls.clear();
        main = std::make_unique<fixtures::TestMainWindow>();
        dialog = std::make_unique<fixtures::TestDialog>();
        empty = std::make_unique<fixtures::EmptyWindow>();
        RegisterLocalizedWindow(main.get());
        RegisterLocalizedWindow(dialog.get());
        RegisterLocalizedWindow(empty.get());
        // The hooks capture this, so they may only run while the fixture exists. Each one adds its
        // name and the language index, for example "loading 1", which lets a test check both the
        // order of the calls and the index passed.
        TLanguageHooks &hooks = installedLocalization().hooks();
        hooks.loading = [this](int i) { m_calls << QStringLiteral("loading %1").arg(i); };
        hooks.loaded = [this](int i) { m_calls << QStringLiteral("loaded %1").arg(i); };
        hooks.saving = [this](int i) { m_calls << QStringLiteral("saving %1").arg(i); };
        hooks.saved = [this](int i) { m_calls << QStringLiteral("saved %1").arg(i); };
    }
    // Makes a file known as a language without the scan (which would leave
    // out a file of another magic, or stop at an unreadable one).
    int addLanguage(const QString &fileName)
    {
        // Returns the index of the new entry, which is the last one. After init() with no language
        // files in the folder the list holds only the built-in language at 0, so the first file
        // added here gets index 1.
        QList<TLanguage> &languages = installedLocalization().languages();
        languages.push_back({QStringLiteral("Test"), fileName, {}, QStringLiteral("xx"), {}, {}});
        return int(languages.size()) - 1;
    }
    // Parses a file from the language folder for checks on sections, keys and values. Encoding and
    // line ends are not visible this way; tests that care about them compare the raw bytes from
    // readFile.
    IniFile written(const QString &name) const
    {
        IniFile ini;
        ini.Load(path(name));
        return ini;
    }

    // Hook calls in the order they happened. Tests clear it after their preparations when only the
    // later calls are of interest.
    QStringList m_calls;
    std::unique_ptr<fixtures::TestMainWindow> main;
    std::unique_ptr<fixtures::TestDialog> dialog;
    std::unique_ptr<fixtures::EmptyWindow> empty;
};

// Fixes the complete output for the built-in language: encoding, line ends, section order and key
// order. Index -1 stands for the current language, which is 0 after init(), as the recorded calls
// show.
TEST_F(LanguageFilesTest, WritesTheBuiltInLanguageByteForByte)
{
    init();
    // Neither init() nor its scan may create the folder; it first appears when a file is saved.
    ASSERT_FALSE(QFileInfo::exists(m_dir));
    SaveLanguageFile(-1);
    // With the default options the panel, the separator and the hints of menu items are left out,
    // and so are hints that are empty, such as the one of btnDone. The window titles go into
    // [Forms], and each window with texts then gets its own section.
    const QStringList lines = QStringList{"[Over]", "Magic=KTRLOCAL01", "Application=Tessapart",
                                          "Language=English", "Author=", "ISO=en", ""}
        + defaultNonvisual()
        + QStringList{"[Forms]", "Main=Test program", "Dialog=About", "",
                      "[Main]",
                      "btnOpen=Open list...",
                      "btnOpen_hint=Open the list",
                      "tbsResult=Result",
                      "rdgMethod=Collating method",
                      "rdgMethod_item0=Standard",
                      "rdgMethod_item1=Fast",
                      "rdgMethod_hint=How to collate",
                      "grpShortNames=Short names",
                      "chkUnlim=Unlimited",
                      "chkUnlim_hint=No limit",
                      "btnDone=Done",
                      "lblSetDisk=Set disk:",
                      "tlbMain=Tools bar",
                      "mniFile=File",
                      "mniOpen=Open...",
                      "mniCheckCurrent=Check/Uncheck current",
                      "MniUngroupSelected=Ungroup selected",
                      "",
                      "[Dialog]", "btnClose=Close", ""};
    EXPECT_EQ(readFile(path("English.ini")), utf16File(crlf(lines)));
    EXPECT_EQ(m_calls, QStringList({"saving 0", "saved 0"}));
}

// Activating a window moves it to the front of the order, which affects both the keys in [Forms]
// and the sections that follow. Dialog was registered second, so without the activation Main would
// come first.
TEST_F(LanguageFilesTest, MostRecentlyActivatedWindowIsWrittenFirst)
{
    init();
    ASSERT_TRUE(fixtures::activate(dialog.get()));
    SaveLanguageFile(-1);
    const IniFile ini = written("English.ini");
    EXPECT_EQ(ini.Sections(), QStringList({"Over", "Nonvisual", "Forms", "Dialog", "Main"}));
    EXPECT_EQ(ini.Keys("Forms"), QStringList({"Dialog", "Main"}));
}

// A round trip must be neutral: what the writer produces, the reader applies without altering a
// single shown text. The file has to be saved first, since loading index 0 does nothing while
// English.ini does not exist.
TEST_F(LanguageFilesTest, WrittenFileReadBackChangesNothing)
{
    init();
    SaveLanguageFile(-1);
    const auto before = shownTexts();
    m_calls.clear();
    LoadLanguageFile(0);
    EXPECT_EQ(shownTexts(), before);
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(m_calls, QStringList({"loading 0", "loaded 0"}));
}

// Loads one file with an entry for each kind of element and checks where each text ends up. Names
// are matched without regard to case: "custom", "[main]" and "MNIUNGROUPSELECTED" all find their
// targets. The reader also accepts entries the writer leaves out by default, such as those of
// pnlLeft and the menu hints.
TEST_F(LanguageFilesTest, TranslationReachesEveryKind)
{
    // Some entries must have no effect. rdgMethod_item2 names a third item in a group that has
    // two, and the _lblVersion entries must leave the version label at "1.0" with an empty hint.
    writeLanguage("Deutsch.ini",
                  overSection("Deutsch", "de")
                      + crlf({"[Nonvisual]", "SureClear=Wirklich leeren?", "custom=Eigene...", "",
                              "[Forms]", "main=Testprogramm", "Dialog=Info", "",
                              "[main]",
                              "btnOpen=Liste öffnen...",
                              "btnOpen_hint=Öffnet die Liste",
                              "tbsResult=Ergebnis",
                              "tbsResult_hint=Seite Ergebnis",
                              "pgcMain_hint=Seiten",
                              "rdgMethod=Verfahren",
                              "rdgMethod_item0=Standard-Verfahren",
                              "rdgMethod_item1=Schnell",
                              "rdgMethod_item2=Gibt es nicht",
                              "rdgMethod_hint=Wie verteilen",
                              "grpShortNames=Kurze Namen",
                              "chkUnlim=Unbegrenzt",
                              "chkUnlim_hint=Ohne Grenze",
                              "btnDone=Fertig",
                              "lblSetDisk=Datenträger:",
                              "tlbMain=Werkzeuge",
                              "pnlLeft=Links",
                              "pnlLeft_hint=Linke Seite",
                              "edtDisks_hint=Anzahl",
                              "actOpen=Öffnen (Aktion)",
                              "actOpen_hint=Aktionshinweis",
                              "mniFile=Datei",
                              "mniFile_hint=Dateimenü",
                              "mniOpen=Öffnen...",
                              "mniOpen_hint=Menühinweis",
                              "mniCheckCurrent=Aktuelles an/aus",
                              "MNIUNGROUPSELECTED=Gruppe auflösen",
                              "_lblVersion=nie",
                              "_lblVersion_hint=nie",
                              "", "[Dialog]", "btnClose=Schließen", ""}));
    init();
    // The built-in language is at 0 and Deutsch.ini, found by the scan, at 1.
    ASSERT_EQ(installedLocalization().languages().size(), 2);
    LoadLanguageFile(1);

    EXPECT_EQ(installedLocalization().currentLanguage(), 1);
    EXPECT_EQ(m_calls, QStringList({"loading 1", "loaded 1"}));
    // "Size" has no entry in the file and keeps its built-in text, and the title of the empty
    // window stays because [Forms] does not name it.
    EXPECT_EQ(LocalText("SureClear"), "Wirklich leeren?");
    EXPECT_EQ(LocalText("Custom"), "Eigene...");
    EXPECT_EQ(LocalText("Size"), "Size");
    EXPECT_EQ(main->windowTitle(), "Testprogramm");
    EXPECT_EQ(dialog->windowTitle(), "Info");
    EXPECT_EQ(empty->windowTitle(), "Nothing");

    // One key can serve several elements, as digits at the end of an element's name are ignored:
    // mniCheckCurrent and mniCheckCurrent1 both take the text stored under mniCheckCurrent. The
    // texts are UTF-8 literals and are converted before the comparison.
    const std::pair<QObject *, const char *> captions[] = {
        {main->btnOpen, "Liste öffnen..."}, {main->tbsResult, "Ergebnis"},
        {main->rdgMethod, "Verfahren"}, {main->grpShortNames, "Kurze Namen"},
        {main->chkUnlim, "Unbegrenzt"}, {main->btnDone, "Fertig"},
        {main->lblSetDisk, "Datenträger:"}, {main->toolBar, "Werkzeuge"},
        {main->pnlLeft, "Links"}, {main->actOpen, "Öffnen (Aktion)"},
        {main->mniFile, "Datei"}, {main->mniOpen, "Öffnen..."},
        {main->mniCheckCurrent, "Aktuelles an/aus"}, {main->mniCheckCurrent1, "Aktuelles an/aus"},
        {main->mniUngroupSelected, "Gruppe auflösen"},
        {main->mniUngroupSelected1, "Gruppe auflösen"}, {main->lblVersion, "1.0"},
        {main->unnamed, "no name"}, {dialog->btnClose, "Schließen"}};
    for (const auto &[element, text] : captions)
        EXPECT_EQ(ElementCaption(element), QString::fromUtf8(text)) << element->objectName().toStdString();
    // The caption of a page is shown on its tab, so the tab text has to change along with the page
    // itself.
    EXPECT_EQ(main->pgcMain->tabText(0), "Ergebnis");
    EXPECT_EQ(main->rdgMethod->Items(), QStringList({"Standard-Verfahren", "Schnell"}));

    const std::pair<QObject *, const char *> hints[] = {
        {main->btnOpen, "Öffnet die Liste"}, {main->tbsResult, "Seite Ergebnis"},
        {main->pgcMain, "Seiten"}, {main->rdgMethod, "Wie verteilen"},
        {main->chkUnlim, "Ohne Grenze"}, {main->pnlLeft, "Linke Seite"},
        {main->edtDisks, "Anzahl"}, {main->actOpen, "Aktionshinweis"},
        {main->mniFile, "Dateimenü"}, {main->mniOpen, "Menühinweis"}, {main->lblVersion, ""}};
    for (const auto &[element, text] : hints)
        EXPECT_EQ(GetHint(element), QString::fromUtf8(text)) << element->objectName().toStdString();
    // The label is switched to plain text, so markup in a translation is displayed as characters
    // and not interpreted.
    EXPECT_EQ(main->lblSetDisk->textFormat(), Qt::PlainText);
}

// Separates two cases that are easily mixed up: a key that is missing leaves the text alone, while
// a key with nothing after "=" replaces the text with an empty one.
TEST_F(LanguageFilesTest, MissingKeysKeepTextsAndEmptyValuesEmptyThem)
{
    writeLanguage("Leer.ini", overSection("Leer", "xx")
                                  + crlf({"[Nonvisual]", "SureClear=", "", "[Main]", "btnDone=",
                                          "chkUnlim_hint=", "lblSetDisk =   spaced out  ",
                                          "rdgMethod=Nur Titel", ""}));
    init();
    // The snapshot is taken before loading and then edited at just the places the file should
    // change. Comparing the whole map afterwards also proves that no other text was touched.
    // Blanks around key and value are dropped, so "lblSetDisk =   spaced out  " gives "spaced
    // out".
    auto expected = shownTexts();
    expected["table/SureClear"] = "";
    expected["Main/btnDone"] = "";
    expected["Main/chkUnlim/hint"] = "";
    expected["Main/lblSetDisk"] = "spaced out";
    expected["Main/lblSetDisk/text"] = "spaced out";
    expected["Main/rdgMethod"] = "Nur Titel";
    LoadLanguageFile(1);
    EXPECT_EQ(shownTexts(), expected);
    EXPECT_EQ(LocalText("SureClear"), "");
    // A new caption for the group does not affect its items, as they have keys of their own.
    EXPECT_EQ(main->rdgMethod->Items(), QStringList({"Standard", "Fast"}));
}

// One combination of Magic and Application in the head of a file, and whether a file with that
// head may be applied.
struct IdentityCase {
    const char *name;
    std::optional<const char *> magic; // nullopt: the key is missing
    std::optional<const char *> application;
    bool applied;
};

// Both keys must be present and match in full, ignoring case. "KTRLOCAL01x" is refused because a
// matching beginning is not enough, and a missing key counts the same as a wrong one.
TEST_F(LanguageFilesTest, OnlyFilesOfThisProgramAreApplied)
{
    const IdentityCase cases[] = {
        {"exact", "KTRLOCAL01", "Tessapart", true},
        {"other case", "ktrLocal01", "TESSAPART", true},
        {"other magic", "KTRLOCAL02", "Tessapart", false},
        {"empty magic", "", "Tessapart", false},
        {"no magic", std::nullopt, "Tessapart", false},
        {"magic with suffix", "KTRLOCAL01x", "Tessapart", false},
        {"other application", "KTRLOCAL01", "Other", false},
        {"no application", "KTRLOCAL01", std::nullopt, false},
    };
    for (const IdentityCase &c : cases) {
        // Each round starts from new windows and an empty record. The file of the previous round
        // is removed before init(), otherwise the scan could list it and addLanguage would add a
        // second entry for the same name.
        SetUp();
        QFile::remove(path("Test.ini"));
        init();
        QStringList over{"[Over]"};
        if (c.magic)
            over << QStringLiteral("Magic=") + QString::fromLatin1(*c.magic);
        if (c.application)
            over << QStringLiteral("Application=") + QString::fromLatin1(*c.application);
        writeLanguage("Test.ini", crlf(over + QStringList{"", "[Main]", "btnDone=Fertig", "",
                                                         "[Nonvisual]", "Size=Größe"}));
        const int index = addLanguage("Test.ini");
        LoadLanguageFile(index);
        EXPECT_EQ(main->btnDone->text(), c.applied ? "Fertig" : "Done") << c.name;
        EXPECT_EQ(LocalText("Size"), c.applied ? "Größe" : "Size") << c.name;
        EXPECT_EQ(installedLocalization().currentLanguage(), c.applied ? index : 0) << c.name;
        const QString loading = QStringLiteral("loading %1").arg(index);
        const QString loaded = QStringLiteral("loaded %1").arg(index);
        // The loading hook runs before the head of the file is checked, and the loaded hook only
        // after the texts were applied. A refused file therefore leaves "loading 1" without a
        // matching "loaded 1".
        EXPECT_EQ(m_calls, c.applied ? QStringList({loading, loaded}) : QStringList({loading}))
            << c.name;
    }
}

// Saving builds the file anew from the language's entry in the list and the texts now shown; it
// does not edit the old file. Language, Author and ISO survive because the scan stored them, while
// comments, unknown keys and the section [Extra] are lost.
TEST_F(LanguageFilesTest, SaveLocalizationRewritesTheCurrentLanguage)
{
    writeLanguage("Deutsch.ini",
                  crlf({"; a translator's comment", "[Over]", "Magic=KTRLOCAL01",
                        "Application=Tessapart", "Language=Deutsch", "Author=Tester", "ISO=de",
                        "Comment=dropped", "", "[Main]", "; note", "btnDone=Fertig",
                        "actOpen=Öffnen", "pnlLeft=Links", "mniOpen_hint=Menühinweis",
                        "unknown=dropped", "", "[Extra]", "x=1", ""}));
    init();
    LoadLanguageFile(1);
    m_calls.clear();
    SaveLanguageFile(-1);
    EXPECT_EQ(m_calls, QStringList({"saving 1", "saved 1"}));
    const QByteArray bytes = readFile(path("Deutsch.ini"));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const IniFile ini = written("Deutsch.ini");
    EXPECT_EQ(ini.Sections(), QStringList({"Over", "Nonvisual", "Forms", "Main", "Dialog"}));
    EXPECT_EQ(ini.Keys("Over"), QStringList({"Magic", "Application", "Language", "Author", "ISO"}));
    EXPECT_EQ(ini.ReadString("Over", "Language"), "Deutsch");
    EXPECT_EQ(ini.ReadString("Over", "Author"), "Tester");
    EXPECT_EQ(ini.ReadString("Over", "ISO"), "de");
    // actOpen, pnlLeft and mniOpen_hint stood in the old file and are missing from the new one:
    // which keys are written depends on the elements and the options, not on what was read.
    EXPECT_EQ(ini.Keys("Main"), kDefaultMainKeys);
    EXPECT_EQ(ini.ReadString("Main", "btnDone"), "Fertig");
    // The comments are gone (a text may hold ";", a comment starts its line with it).
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Comment lines would not appear among sections and keys, so the raw text is examined. It
    // starts after the two bytes of the mark, and its length is halved because each UTF-16 unit
    // takes two bytes.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        EXPECT_FALSE(line.startsWith(u';')) << line.toStdString();
}

// One writer option, the value to give it, and the keys expected in section Main.
struct OptionCase {
    const char *name;
    // Points into the options of the installed localization, so init() must reset that object in
    // place for the pointer to stay usable between rounds.
    bool *option;
    bool value;
    QStringList mainKeys;
};

// Returns a copy of keys with the added ones placed right behind after, in their given order: "a",
// "b" with "x", "y" added after "a" gives "a", "x", "y", "b". If after is not found, indexOf
// returns -1 and the new keys go to the front.
QStringList withInserted(QStringList keys, const QString &after, const QStringList &added)
{
    const qsizetype at = keys.indexOf(after) + 1;
    for (qsizetype i = 0; i < added.size(); ++i)
        keys.insert(at + i, added.at(i));
    return keys;
}

// Changes one option at a time and compares the complete key list, so a key in the wrong place
// fails as well as a missing one.
TEST_F(LanguageFilesTest, WriterOptions)
{
    QStringList noHints;
    for (const QString &k : kDefaultMainKeys)
        if (!k.endsWith("_hint"))
            noHints << k;
    // These five elements have a caption but no hint. None of them has items, so the hint key
    // belongs directly behind the caption key; for rdgMethod it comes after the items.
    QStringList emptyHints = kDefaultMainKeys;
    for (const char *k : {"tbsResult", "grpShortNames", "btnDone", "lblSetDisk", "tlbMain"})
        emptyHints = withInserted(emptyHints, QString::fromLatin1(k), {QString::fromLatin1(k) + "_hint"});
    // With digits stripped, mniUngroupSelected and MniUngroupSelected1 share one key, which keeps
    // the position of the first and the spelling of the second. Without stripping each of them
    // gets its own key, and so does mniCheckCurrent1.
    QStringList unstripped = kDefaultMainKeys;
    unstripped.replace(unstripped.indexOf("MniUngroupSelected"), "mniUngroupSelected");
    unstripped << "mniCheckCurrent1" << "MniUngroupSelected1";

    const OptionCase cases[] = {
        {"defaults", &installedLocalization().options().saveHints, true, kDefaultMainKeys},
        {"SavePanels", &installedLocalization().options().savePanels, true, withInserted(kDefaultMainKeys, "tlbMain", {"pnlLeft", "pnlLeft_hint"})},
        {"SaveMenuHints", &installedLocalization().options().saveMenuHints, true,
         withInserted(withInserted(kDefaultMainKeys, "mniFile", {"mniFile_hint"}), "mniOpen", {"mniOpen_hint"})},
        {"SaveEmptyHints", &installedLocalization().options().saveEmptyHints, true, emptyHints},
        {"SaveHints off", &installedLocalization().options().saveHints, false, noHints},
        {"StripDigits off", &installedLocalization().options().stripDigits, false, unstripped},
        {"SkipSeparators off", &installedLocalization().options().skipSeparators, false, withInserted(kDefaultMainKeys, "mniOpen", {"N"})},
    };
    for (const OptionCase &c : cases) {
        // init() puts the options back to their defaults. Without it the settings of earlier
        // rounds would add up and the expected lists would no longer fit.
        init();
        *c.option = c.value;
        SaveLanguageFile(0);
        EXPECT_EQ(written("English.ini").Keys("Main"), c.mainKeys) << c.name;
    }
    init();
    installedLocalization().options().skipSeparators = false;
    SaveLanguageFile(0);
    EXPECT_EQ(written("English.ini").ReadString("Main", "N"), "-");
}

// Saving gives up silently, without calling a hook, when localization is disabled, when the index
// is outside the list, or when the folder cannot be made.
TEST_F(LanguageFilesTest, NothingIsWrittenWithoutAPlaceForIt)
{
    init();
    installedLocalization().setEnabled(false);
    SaveLanguageFile(0);
    // Enables localization again, so that the next two calls are turned down for their index
    // alone: the list has only entry 0, and -2 has no special meaning as -1 does.
    init();
    SaveLanguageFile(1);
    SaveLanguageFile(-2);
    EXPECT_FALSE(QFileInfo::exists(m_dir));

    // The folder is created one level only.
    m_dir = m_tmp.filePath("missing/languages/");
    // The parent folder "missing" does not exist either, so creating the last level fails and
    // nothing may be left behind.
    init();
    SaveLanguageFile(0);
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("missing")));

    // A file where the folder should be.
    m_dir = m_tmp.filePath("plain/");
    writeFile(m_tmp.filePath("plain"), "x");
    init();
    SaveLanguageFile(0);
    // The plain file occupies the name of the folder and must keep its content.
    EXPECT_EQ(readFile(m_tmp.filePath("plain")), "x");
    EXPECT_TRUE(m_calls.isEmpty());
}

// A folder named English.ini makes it impossible to create the file. Unlike a missing place for
// the folder, this is reported as an exception.
TEST_F(LanguageFilesTest, FileThatCannotBeCreatedThrows)
{
    ASSERT_TRUE(QDir().mkpath(path("English.ini")));
    init();
    try {
        SaveLanguageFile(-1);
        FAIL() << "no error";
    } catch (const TFileError &e) {
        // Only the start of the message is compared; the text after the file name is left open.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(path("English.ini"))))
            << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("English.ini")).isDir());
    // The saving hook runs before the file is created, so it is recorded even though saving fails;
    // the saved hook is not reached.
    EXPECT_EQ(m_calls, QStringList({"saving 0"}));
}

// Goes through the cases in which loading has no file to read and has to return quietly. The texts
// are compared once at the end, so a change made by one of the calls would still be noticed.
TEST_F(LanguageFilesTest, NothingIsAppliedWithoutAFile)
{
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de") + crlf({"[Main]", "btnDone=Fertig"}));
    init();
    const auto before = shownTexts();
    LoadLanguageFile(-1);
    // The list holds the indexes 0 and 1, so 2 is just past its end.
    LoadLanguageFile(2);
    installedLocalization().setEnabled(false);
    LoadLanguageFile(1);
    init();
    LoadLanguageFile(0); // English.ini was never written
    const int folder = addLanguage("Folder.ini");
    QDir().mkpath(path("Folder.ini"));
    LoadLanguageFile(folder);
    // The entry stays in the list after its file is gone, so the file has to be looked for again
    // at each load.
    QFile::remove(path("Deutsch.ini"));
    LoadLanguageFile(1);
    EXPECT_EQ(shownTexts(), before);
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_TRUE(m_calls.isEmpty());

    QDir(m_dir).removeRecursively();
    LoadLanguageFile(1);
    EXPECT_EQ(main->btnDone->text(), "Done");
    EXPECT_TRUE(m_calls.isEmpty());
}

// A file that exists but cannot be opened is an error, not a silent return. The loading hook has
// already run by then, but texts and current language must be unchanged.
TEST_F(LanguageFilesTest, UnreadableFileThrowsAndAppliesNothing)
{
    init();
    QDir().mkpath(m_dir);
    ASSERT_TRUE(fixtures::makeUnreadableFile(path("Bad.ini")));
    const int index = addLanguage("Bad.ini");
    const auto before = shownTexts();
    try {
        LoadLanguageFile(index);
        FAIL() << "no error";
    } catch (const TFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path("Bad.ini"))))
            << e.message().toStdString();
    }
    EXPECT_EQ(shownTexts(), before);
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(m_calls, QStringList({"loading 1"}));
}

// Produces the same bytes on each run, so a failure can be repeated. The unsigned state wraps at
// 32 bits by definition. Each byte comes from bits 16 to 23, as the lowest bits of such a
// generator repeat quickly; the first state is 3554416254, which gives the byte 0xDC.
QByteArray garbage(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &c : out) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    return out;
}

// Raw content of a file and the outcome expected from loading it.
struct BadInputCase {
    const char *name;
    QByteArray bytes;
    bool applied;                 // the file counts as a language file of this program
    // Null stands for the caption "a", NUL, "b", which a C string cannot hold.
    const char *btnDone;          // the caption of btnDone afterwards
};

// Damaged or unusual files must either be refused as a whole or be applied as far as they can be
// read, without an exception in either case.
TEST_F(LanguageFilesTest, BadInput)
{
    const QString good = overSection("Deutsch", "de") + crlf({"[Main]", "btnDone=Fertig"});
    // The same text with the high byte of each unit first, behind the matching mark: "[" becomes
    // 00 5B.
    QByteArray bigEndian("\xFE\xFF", 2);
    for (QChar c : good) {
        bigEndian.append(char(c.unicode() >> 8));
        bigEndian.append(char(c.unicode() & 0xFF));
    }
    // Cutting six bytes removes three UTF-16 units, the line end and the "g", which leaves
    // "Ferti". Where sections or keys are repeated the first value counts, so "Zweit", "Dritt" and
    // the second Magic are ignored. A line without "=" does not count as a key, and "[Main"
    // without its bracket opens no section, so "btnDone=Ja" still belongs to [Main].
    const BadInputCase cases[] = {
        {"binary garbage", garbage(65536), false, "Done"},
        {"garbage behind a mark", QByteArray("\xFF\xFE", 2) + garbage(4097), false, "Done"},
        {"empty file", QByteArray(), false, "Done"},
        {"only the mark", QByteArray("\xFF\xFE", 2), false, "Done"},
        {"truncated in the head", utf16File(good).left(2 + 2 * 40), false, "Done"},
        {"truncated in a value", utf16File(good).left(utf16File(good).size() - 6), true, "Ferti"},
        {"odd last byte", utf16File(good) + QByteArray("\x41", 1), true, "Fertig"},
        {"no sections", utf16File("Magic=KTRLOCAL01\r\nApplication=Tessapart\r\nbtnDone=Fertig\r\n"), false, "Done"},
        {"duplicated sections and keys",
         utf16File(good + crlf({"btnDone=Zweit", "[MAIN]", "btnDone=Dritt", "[Over]", "Magic=other"})),
         true, "Fertig"},
        {"lines without =",
         utf16File(overSection("D", "de") + crlf({"[Main]", "btnDone", "btnDone Fertig", "[Main", "btnDone=Ja"})),
         true, "Ja"},
        {"UTF-16BE", bigEndian, true, "Fertig"},
        {"NUL characters", utf16File(overSection("D", "de") + crlf({"[Main]", QStringLiteral("btnDone=a") + QChar(0) + "b"})),
         true, nullptr},
    };
    for (const BadInputCase &c : cases) {
        SetUp();
        // Removed before init() so that the scan does not meet the file of the previous round; the
        // new one is written only after the scan.
        QFile::remove(path("Bad.ini"));
        init();
        QDir().mkpath(m_dir);
        writeFile(path("Bad.ini"), c.bytes);
        const int index = addLanguage("Bad.ini");
        const auto before = shownTexts();
        LoadLanguageFile(index);
        if (!c.applied) {
            EXPECT_EQ(shownTexts(), before) << c.name;
            EXPECT_EQ(installedLocalization().currentLanguage(), 0) << c.name;
        } else {
            EXPECT_EQ(installedLocalization().currentLanguage(), index) << c.name;
        }
        const QString expected = c.btnDone ? QString::fromUtf8(c.btnDone)
                                           : QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        EXPECT_EQ(main->btnDone->text(), expected) << c.name;
    }
    // Looks at the dialog of the last round; its file has no [Dialog] section.
    EXPECT_EQ(dialog->btnClose->text(), "Close");
}

// A file without a mark is read as single-byte text, in which 0xDF is "ß".
TEST_F(LanguageFilesTest, WindowsCp1252FileIsDecoded)
{
    QDir().mkpath(m_dir);
    // The literal is split after \xDF because "e" is a hex digit too and would otherwise be taken
    // into the escape.
    writeFile(path("Alt.ini"), QByteArray("[Over]\r\nMagic=KTRLOCAL01\r\nApplication=Tessapart\r\n"
                                          "[Dialog]\r\nbtnClose=Schlie\xDF" "en\r\n"));
    init();
    LoadLanguageFile(1);
    EXPECT_EQ(dialog->btnClose->text(), "Schließen");
}

// Long values, markup and control characters have to pass through reading, showing and writing
// unchanged. The long caption has 4 * 1024 * 1024 = 4194304 characters.
TEST_F(LanguageFilesTest, EnormousValuesAndMarkupAreShownAsWritten)
{
    const QString enormous(4 * 1024 * 1024, u'x');
    // The control characters stand between letters, since blanks at the ends of a value are
    // dropped when it is read.
    const QString control = QStringLiteral("a\tb") + QChar(1) + QChar(7) + QChar(0x1B) + u'z';
    writeLanguage("Big.ini",
                  overSection("Big", "xx")
                      + crlf({"[Forms]", "Main=<b>Title</b>", "[Main]", "btnDone=" + enormous,
                              "lblSetDisk=<a href=\"http://example.invalid\">link</a> &amp; <b>bold</b>",
                              "grpShortNames=<i>x</i>", "rdgMethod_item0=<b>item</b>",
                              "chkUnlim_hint=<b>hint</b>", "tbsResult=" + control,
                              "mniOpen=<u>menu</u>"}));
    init();
    LoadLanguageFile(1);
    EXPECT_EQ(main->btnDone->text(), enormous);
    EXPECT_EQ(main->windowTitle(), "<b>Title</b>");
    EXPECT_EQ(main->lblSetDisk->textFormat(), Qt::PlainText);
    // "&amp;" stays as it is; entities are not decoded any more than tags are interpreted.
    EXPECT_EQ(main->lblSetDisk->text(), "<a href=\"http://example.invalid\">link</a> &amp; <b>bold</b>");
    EXPECT_EQ(main->grpShortNames->title(), "<i>x</i>");
    EXPECT_EQ(main->rdgMethod->Item(0), "<b>item</b>");
    EXPECT_EQ(GetHint(main->chkUnlim), "<b>hint</b>");
    EXPECT_EQ(main->pgcMain->tabText(0), control);
    EXPECT_EQ(main->mniOpen->text(), "<u>menu</u>");
    // Written back as it was read.
    SaveLanguageFile(-1);
    // Big.ini was the current language, so -1 has overwritten the file the texts came from.
    const IniFile ini = written("Big.ini");
    EXPECT_EQ(ini.ReadString("Main", "btnDone"), enormous);
    EXPECT_EQ(ini.ReadString("Main", "tbsResult"), control);
    EXPECT_EQ(ini.ReadString("Main", "chkUnlim_hint"), "<b>hint</b>");
}

} // namespace
