/*
 * Checks how the list of languages is built from a folder and how the menu made from it behaves.
 * init() puts the built-in language at index 0 and appends the files its scan accepts, and
 * BuildLanguagesMenu then makes one checkable entry per language in the same order. An index into
 * the list is therefore also a position in the menu, and the tests use it for both. Triggering an
 * entry loads its language; the check mark and the current language are compared separately
 * because they can differ. A last test covers showing and hiding a submenu.
 */
#include "LocalizationFixtures.h"

#include "FileError.h"

#include <QActionGroup>

#include <gtest/gtest.h>

namespace {

using fixtures::crlf;
using fixtures::overSection;
using fixtures::utf16File;
using testsupport::writeFile;

// Helpers that reduce the folder, the language list and a menu to plain lists, so a test can
// compare content and order in one step.
class LanguagesMenuTest : public fixtures::LanguageFolderTest {
protected:
    // The .ini names of the folder in listing order, restricted to wanted.
    QStringList listed(const QStringList &wanted) const
    {
        // The order of a folder listing depends on the file system, so the expected order is read
        // from the folder itself. Names that are not in wanted are dropped, and names that are
        // missing from the folder do not appear in the result.
        QStringList out;
        for (const QString &name : fixtures::readdirOrder(m_dir, QStringLiteral(".ini")))
            if (wanted.contains(name))
                out << name;
        return out;
    }
    static QStringList fileNames()
    {
        // Includes the built-in language, which is the first entry after init().
        QStringList out;
        for (const TLanguage &l : installedLocalization().languages())
            out << l.FileName;
        return out;
    }
    static QStringList captions(const QMenu &menu)
    {
        QStringList out;
        for (const QAction *a : menu.actions())
            out << a->text();
        return out;
    }
    // Returns the position of the checked entry, -1 if there is none and -2 if there are several,
    // so one comparison also proves that the check is unique.
    static int checkedEntry(const QMenu &menu)
    {
        int found = -1;
        for (int i = 0; i < menu.actions().size(); ++i)
            if (menu.actions().at(i)->isChecked()) {
                if (found >= 0)
                    return -2; // more than one
                found = i;
            }
        return found;
    }
};

// Sets values that differ from the initial ones first, so the checks after LocalInit cannot pass
// merely because nothing had been changed before.
TEST_F(LanguagesMenuTest, InitSetsTheBuiltInState)
{
    TLocalization &localization = installedLocalization();
    localization.setEnabled(false);
    localization.items() = {{QStringLiteral("Size"), QStringLiteral("changed")}};
    localization.setCurrentLanguage(3);
    localization.options() = {false, true, true, true, false, false};
    LocalInit(QStringLiteral("Tessapart"), m_tmp.filePath(QStringLiteral("none")),
              QStringLiteral("English"), QStringLiteral("en"));

    EXPECT_TRUE(localization.isEnabled());
    EXPECT_EQ(localization.appName(), "Tessapart");
    // The folder was given without a separator at its end and is stored with one, since file names
    // are appended to it directly.
    EXPECT_EQ(localization.languagesDir(), m_tmp.filePath(QStringLiteral("none/")));
    ASSERT_EQ(localization.items().size(), qsizetype(DefaultLngItems.size()));
    EXPECT_EQ(localization.items().at(1).Text, "Size");
    // The folder "none" does not exist; the scan accepts that and leaves only the built-in
    // language.
    ASSERT_EQ(localization.languages().size(), 1);
    EXPECT_EQ(localization.languages().at(0).Language, "English");
    EXPECT_EQ(localization.languages().at(0).FileName, "English.ini");
    EXPECT_EQ(localization.languages().at(0).Author, "");
    EXPECT_EQ(localization.languages().at(0).ISO, "en");
    EXPECT_EQ(localization.languages().at(0).MenuItem, nullptr);
    EXPECT_EQ(localization.currentLanguage(), 0);
    EXPECT_TRUE(localization.options().saveHints);
    EXPECT_FALSE(localization.options().saveEmptyHints);
    EXPECT_FALSE(localization.options().saveMenuHints);
    EXPECT_FALSE(localization.options().savePanels);
    EXPECT_TRUE(localization.options().stripDigits);
    EXPECT_TRUE(localization.options().skipSeparators);

    LocalInit(QStringLiteral("Tessapart"), m_dir, QStringLiteral("English"), QStringLiteral("en"));
    EXPECT_EQ(localization.languagesDir(), m_dir) << "a separator is not added twice";
}

// Without a folder there is still a usable menu with the built-in language, and saving creates the
// folder together with the file.
TEST_F(LanguagesMenuTest, FirstStartWithoutFolder)
{
    fixtures::TestDialog window;
    RegisterLocalizedWindow(&window);
    init();
    QMenu menu;
    BuildLanguagesMenu(&menu);
    EXPECT_EQ(captions(menu), QStringList({"English (English.ini)"}));
    EXPECT_EQ(checkedEntry(menu), 0);
    EXPECT_EQ(installedLocalization().languages().at(0).MenuItem, menu.actions().at(0));

    SaveLanguageFile(-1);
    EXPECT_TRUE(QFileInfo(path("English.ini")).isFile());
    // The scan now finds English.ini, but that name already belongs to the built-in language, so
    // it must not be listed a second time.
    init();
    EXPECT_EQ(fileNames(), QStringList({"English.ini"}));
}

// The scan looks for the extension .ini in upper or lower case and for the right Magic in section
// Over. It does not check the application, so Fremd.ini is listed here although loading it would
// be refused. english.ini is left out because it differs from the built-in file name only in case,
// and folders are neither listed nor entered.
TEST_F(LanguagesMenuTest, ScanListsOnlyLanguageFiles)
{
    writeLanguage("english.ini", overSection("Englisch", "en"));
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de"));
    writeLanguage("Fremd.ini", overSection("Fremd", "fr", "KTRLOCAL01", "Other program"));
    writeLanguage("Caps.INI", crlf({"[over]", "magic=ktrlocal01"}));
    writeLanguage(".hidden.ini", overSection("Versteckt", "hi"));
    writeLanguage("Other.ini", overSection("Other", "ot", "KTRLOCAL02"));
    writeLanguage("NoMagic.ini", crlf({"[Over]", "Application=Tessapart", "Language=NoMagic"}));
    writeLanguage("NoOver.ini", crlf({"[Main]", "Magic=KTRLOCAL01"}));
    writeLanguage("Notes.txt", overSection("Text", "tx"));
    writeFile(path("Garbage.ini"), QByteArray(4096, '\xFE'));
    writeFile(path("Empty.ini"), QByteArray());
    QDir().mkpath(path("Folder.ini"));
    writeLanguage("Folder.ini/Inner.ini", overSection("Inner", "in"));
    init();

    const QStringList expected = listed({"Deutsch.ini", "Fremd.ini", "Caps.INI", ".hidden.ini"});
    // Makes sure the four names were found. For a missing name indexOf would return -1, and adding
    // 1 would silently select the built-in language below.
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(fileNames(), QStringList{"English.ini"} + expected);
    const TLanguage *deutsch = GetLanguage(int(expected.indexOf("Deutsch.ini")) + 1);
    EXPECT_EQ(deutsch->Language, "Deutsch");
    EXPECT_EQ(deutsch->Author, "Tester");
    EXPECT_EQ(deutsch->ISO, "de");
    const TLanguage *caps = GetLanguage(int(expected.indexOf("Caps.INI")) + 1);
    // Caps.INI has nothing but its Magic, and missing details become empty texts.
    EXPECT_EQ(caps->Language, "");
    EXPECT_EQ(caps->Author, "");
    EXPECT_EQ(caps->ISO, "");
}

// The names are neither sorted nor uniform in case, so sorting the list would most likely show up
// as a difference. The menu has to follow the same order.
TEST_F(LanguagesMenuTest, ScanKeepsTheFolderListingOrder)
{
    const QStringList names = {"Zulu.ini", "alpha.ini", "Mike.ini", "bravo.ini", "Yankee.ini",
                               "charlie.ini", "X-ray.ini", "delta.ini", "Whiskey.ini", "echo.ini"};
    for (const QString &name : names)
        writeLanguage(name, overSection(name.chopped(4), "xx"));
    init();
    const QStringList expected = listed(names);
    ASSERT_EQ(expected.size(), names.size());
    EXPECT_EQ(fileNames(), QStringList{"English.ini"} + expected);

    QMenu menu;
    BuildLanguagesMenu(&menu);
    QStringList expectedCaptions{"English (English.ini)"};
    for (const QString &name : expected)
        expectedCaptions << name.chopped(4) + " (" + name + ")";
    // chopped(4) removes ".ini", so "Zulu.ini" is expected as "Zulu (Zulu.ini)".
    EXPECT_EQ(captions(menu), expectedCaptions);
}

// The scan stops with an exception at the first file it cannot open. Languages found before that
// point stay in the list, and those behind it are missing.
TEST_F(LanguagesMenuTest, UnreadableFileEndsTheScan)
{
    const QStringList names = {"One.ini", "Two.ini", "Three.ini", "Four.ini", "Five.ini", "Six.ini"};
    for (const QString &name : names)
        writeLanguage(name, overSection(name.chopped(4), "xx"));
    ASSERT_TRUE(fixtures::makeUnreadableFile(path("Bad.ini")));
    const QStringList order = listed(names + QStringList{"Bad.ini"});
    try {
        init();
        FAIL() << "no error";
    } catch (const TFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path("Bad.ini"))))
            << e.message().toStdString();
    }
    // How many files precede Bad.ini depends on the listing: if it comes third, two languages
    // follow the built-in one, and if it comes first, none do.
    EXPECT_EQ(fileNames(), QStringList{"English.ini"} + order.mid(0, order.indexOf("Bad.ini")));
    // Localization is enabled and the string table filled before the scan starts, so the program
    // can go on with the built-in texts after the error.
    EXPECT_TRUE(installedLocalization().isEnabled());
    EXPECT_EQ(installedLocalization().items().size(), qsizetype(DefaultLngItems.size()));
}

// Two files for the same language are both kept and can be told apart by the file name in the
// caption. A search by ISO ignores case and returns the first match, which is index 1 whichever
// file was listed first.
TEST_F(LanguagesMenuTest, SameLanguageTwice)
{
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de"));
    writeLanguage("Deutsch2.ini", overSection("Deutsch", "DE"));
    init();
    const QStringList order = listed({"Deutsch.ini", "Deutsch2.ini"});
    ASSERT_EQ(fileNames(), QStringList{"English.ini"} + order);
    QMenu menu;
    BuildLanguagesMenu(&menu);
    EXPECT_EQ(captions(menu), QStringList({"English (English.ini)", "Deutsch (" + order.at(0) + ")",
                                           "Deutsch (" + order.at(1) + ")"}));
    EXPECT_EQ(FindLanguageByISO("dE"), 1);
    EXPECT_EQ(FindLanguageByFile("deutsch2.INI"), order.indexOf("Deutsch2.ini") + 1);
}

// Covers the state of each entry, the replacement of old entries and the calls that must change
// nothing.
TEST_F(LanguagesMenuTest, MenuEntriesAreAnExclusiveCheckableGroup)
{
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de"));
    writeLanguage("RD.ini", overSection("R&D\tx", "rd"));
    init();
    const int rd = FindLanguageByFile("RD.ini");
    // Sets the index without loading the file: the check mark is taken from the current language
    // when the menu is built.
    installedLocalization().setCurrentLanguage(rd);
    QMenu menu;
    menu.addAction(QStringLiteral("stale entry"));
    BuildLanguagesMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(checkedEntry(menu), rd);
    // In a Qt menu text a single "&" marks a shortcut letter and a tab starts the shortcut column.
    // The "&" is therefore doubled and the tab replaced by a blank.
    EXPECT_EQ(menu.actions().at(rd)->text(), "R&&D x (RD.ini)");
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu.actions().at(i);
        EXPECT_TRUE(a->isCheckable());
        // The entry carries its language index as data, and the language in turn points back to
        // the entry.
        EXPECT_EQ(a->data().toInt(), i);
        ASSERT_NE(a->actionGroup(), nullptr);
        EXPECT_EQ(a->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        EXPECT_EQ(installedLocalization().languages().at(i).MenuItem, a);
    }

    // Rebuilding replaces the entries; the old ones go away.
    const QPointer<QAction> old = menu.actions().at(0);
    installedLocalization().setCurrentLanguage(0);
    BuildLanguagesMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_NE(menu.actions().at(0), old.data());
    EXPECT_EQ(checkedEntry(menu), 0);
    // The old entries are only marked for deletion. No event loop is running here, so the pending
    // deletions have to be delivered by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // A missing menu is ignored, and while localization is disabled the existing entries are left
    // as they are.
    BuildLanguagesMenu(nullptr);
    installedLocalization().setEnabled(false);
    BuildLanguagesMenu(&menu);
    EXPECT_EQ(menu.actions().size(), 3);
}

// Follows a series of clicks. The exclusive group moves the check mark on its own, whether or not
// the language could be loaded, so mark and current language separate after a failed click.
TEST_F(LanguagesMenuTest, ClickingAnEntryAppliesItsLanguage)
{
    fixtures::TestMainWindow window;
    RegisterLocalizedWindow(&window);
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de") + crlf({"[Main]", "btnDone=Fertig"}));
    writeLanguage("Fremd.ini", overSection("Fremd", "fr", "KTRLOCAL01", "Other") + crlf({"[Main]", "btnDone=Autre"}));
    init();
    // English.ini has to exist, as the later click on entry 0 gets the built-in texts back by
    // reading that file.
    SaveLanguageFile(-1);
    const int deutsch = FindLanguageByFile("Deutsch.ini");
    const int fremd = FindLanguageByFile("Fremd.ini");
    QList<int> loaded;
    installedLocalization().hooks().loaded = [&loaded](int i) { loaded << i; };
    QMenu menu;
    BuildLanguagesMenu(&menu);

    menu.actions().at(deutsch)->trigger();
    EXPECT_EQ(window.btnDone->text(), "Fertig");
    EXPECT_EQ(installedLocalization().currentLanguage(), deutsch);
    EXPECT_EQ(checkedEntry(menu), deutsch);

    // The file belongs to another application and is refused: the texts stay German while the
    // check moves.
    menu.actions().at(fremd)->trigger();
    EXPECT_EQ(window.btnDone->text(), "Fertig");
    EXPECT_EQ(installedLocalization().currentLanguage(), deutsch);
    EXPECT_EQ(checkedEntry(menu), fremd);

    menu.actions().at(0)->trigger();
    EXPECT_EQ(window.btnDone->text(), "Done");
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(checkedEntry(menu), 0);

    QFile::remove(path("Deutsch.ini"));
    menu.actions().at(deutsch)->trigger();
    EXPECT_EQ(window.btnDone->text(), "Done");
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(checkedEntry(menu), deutsch);
    // Of the four clicks so far only two applied a language; the refused and the deleted file did
    // not reach the hook.
    EXPECT_EQ(loaded, QList<int>({deutsch, 0}));

    installedLocalization().setEnabled(false);
    menu.actions().at(0)->trigger();
    EXPECT_EQ(checkedEntry(menu), 0) << "the group moves the check, the click does nothing";
    EXPECT_EQ(loaded.size(), 2);
}

// The hook replaces the entries while the clicked one is still handling its signal. This works
// only because old entries are deleted later and not at once. The new menu checks entry 1, so the
// current language must be set before the loaded hook is called.
TEST_F(LanguagesMenuTest, HookMayRebuildTheMenuDuringAClick)
{
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de"));
    init();
    QMenu menu;
    installedLocalization().hooks().loaded = [&menu](int) { BuildLanguagesMenu(&menu); };
    BuildLanguagesMenu(&menu);
    menu.actions().at(1)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(checkedEntry(menu), 1);
    EXPECT_EQ(installedLocalization().languages().at(1).MenuItem, menu.actions().at(1));
}

// While localization is disabled a scan leaves the list alone. Once enabled again it finds the new
// file without listing Deutsch.ini twice, which gives three entries.
TEST_F(LanguagesMenuTest, ScanDoesNothingBeforeInit)
{
    writeLanguage("Deutsch.ini", overSection("Deutsch", "de"));
    init();
    ASSERT_EQ(installedLocalization().languages().size(), 2);
    installedLocalization().setEnabled(false);
    writeLanguage("Zweite.ini", overSection("Zweite", "zw"));
    ScanLanguageFiles();
    EXPECT_EQ(installedLocalization().languages().size(), 2);
    installedLocalization().setEnabled(true);
    ScanLanguageFiles();
    EXPECT_EQ(installedLocalization().languages().size(), 3);
}

// The action returned by menuAction() represents the submenu in its parent, so changing its
// visibility shows or hides the submenu as a whole. A null action is accepted and ignored.
TEST(AdvancedMenu, ShowAdvancedTogglesTheSubmenu)
{
    QMenuBar bar;
    QMenu *tools = bar.addMenu(QStringLiteral("Tools"));
    QMenu *advanced = tools->addMenu(QStringLiteral("Advanced"));
    QAction *entry = advanced->menuAction();
    entry->setVisible(false);
    ToggleAdvancedMenu(entry);
    EXPECT_TRUE(entry->isVisible());
    ToggleAdvancedMenu(entry);
    EXPECT_FALSE(entry->isVisible());
    ToggleAdvancedMenu(nullptr);
}

} // namespace
