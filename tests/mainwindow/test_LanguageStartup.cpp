// The main window and the localization: the English file written at every
// start, the language chosen at start, applying a language to every window
// and back, and what the window composes itself after a language change.
#include "InstalledLocalization.h"
#include "MainForm.h"
#include "MainWindowParts.h"
#include "ProgramWindows.h"

#include "AboutForm.h"
#include "ElementKind.h"
#include "IniFile.h"
#include "LanguageFiles.h"
#include "LocalizedWindow.h"
#include "OptionsForm.h"
#include "RadioGroup.h"
#include "StringTable.h"
#include "FindNamed.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "ReportView.h"
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// Must stay in the global namespace: gtest finds PrintTo through the namespace of the argument's
// type, and Qt's types live there, so an overload inside the unnamed namespace below would not be
// picked up. Without it a failed list comparison would fall back to gtest's generic container
// output.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    // One entry per line, because the lists compared here can hold hundreds of captions and are
    // compared by position.
    for (const QString &s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

namespace {

// The lines that differ between two text snapshots.
QStringList differences(const QStringList &a, const QStringList &b)
{
    // An empty result means equal snapshots, so the tests compare it with an empty QStringList and
    // a failure prints just the lines that changed.
    QStringList out;
    // Runs to the longer of the two lists; value(i) yields an empty string past the end, so a
    // surplus entry shows up as "text  <->  " instead of reading out of range.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y)
            out << x + QStringLiteral("  <->  ") + y;
    }
    return out;
}

// This program runs as on a system whose default locale is Russian, so that
// the choice of a language by the system's language can be seen. Qt reads
// the locale from the environment once, before the first test.
const bool kRussianSystem = [] {
    // Runs as the initializer of a namespace-scope constant, hence before the tests start. LC_ALL
    // is used because it outranks LANG and the single LC_ categories, whatever the machine running
    // the tests has set.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    return true;
}();

QString shippedGerman()
{
    return testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"));
}

// The reference for the file the program writes itself; the tests compare against it byte by byte
// and also use it as the list of keys that must exist.
QString expectedEnglish()
{
    return testsupport::dataDir() + QStringLiteral("/English.ini");
}

// Builds the text of a small language file. The placeholders follow the file's order, not the
// parameters': %1 is the application, %2 the language. The extra text lands behind the [Over]
// section, so it has to open a section of its own, as in "[Forms]\r\nMain=...". An application
// other than the default makes a file that is listed but not applied.
QString languageFile(const QString &language, const QString &iso, const QString &application = "Tessapart",
                     const QString &extra = {})
{
    // The four values go into one arg() call, which replaces them in a single pass; a percent sign
    // inside one value is therefore not taken for a placeholder of the next.
    return QStringLiteral("[Over]\r\nMagic=KTRLOCAL01\r\nApplication=%1\r\nLanguage=%2\r\nISO=%3\r\n%4")
        .arg(application, language, iso, extra);
}

// Puts the byte order mark FF FE before the UTF-16 little-endian text, the same encoding the
// shipped files are compared in.
void writeLanguage(const QString &path, const QString &text)
{
    testsupport::writeFile(path, "\xff\xfe" + testsupport::utf16le(text));
}

// The program with its three windows in a temporary program folder, as the
// program entry creates them.
class Program : public ProgramWindows {
public:
    // EXPECT and not ASSERT, since ASSERT contains a return statement that a constructor cannot
    // hold.
    Program() { EXPECT_TRUE(m_dir.isValid()); }
    // The windows have to close here, while m_dir still exists: closing writes settings.ini, and
    // the base class is destroyed only after the members of this class. A test that has called
    // exit() itself gets a second closeWindows() at this point, so that call must bear repetition.
    ~Program() { exit(); }

    // Files that should influence a start, such as settings.ini or languages/Deutsch.ini, are
    // written under this path before start() is called.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Can be called again after exit(): the folder stays the same, so the second start sees the
    // files the first one left behind.
    void start()
    {
        makeWindows(m_dir.path());
        // Replaces the error prompt before the language step is awaited. Errors of that step then
        // land in the list, where a test can inspect them, instead of opening a dialog nobody
        // would close.
        main->Prompts.Error = [this](QWidget *, const QString &message) { errors << message; };
        main->show();
        QApplication::setActiveWindow(main.get());
        // The menu entries, the language in force and the remembered name are settled only after
        // this wait; the tests read them straight after start().
        waitForLanguage();
    }

    void exit() { closeWindows(); }

    // The caption must match exactly, with the file name in brackets but without the " *" that
    // languageEntries() appends for display. A miss is reported with the caption looked for, since
    // the callers trigger the result at once.
    QAction *languageEntry(const QString &caption) const
    {
        for (QAction *a : testsupport::named<QMenu>(main.get(), "mniLanguages")->actions())
            if (a->text() == caption)
                return a;
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }

    // Lists the menu in its own order and marks a checked entry, so one comparison covers the
    // entries, their order and the check mark: "English (English.ini) *" is the checked English
    // entry.
    QStringList languageEntries() const
    {
        QStringList out;
        for (QAction *a : testsupport::named<QMenu>(main.get(), "mniLanguages")->actions())
            out << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        return out;
    }

    // Reads the file on disk, not the settings object in memory, so it is meaningful after exit().
    // The default "<absent>" keeps a missing key apart from a key stored with an empty value.
    QString storedLanguage() const
    {
        IniFile ini;
        ini.Load(path(QStringLiteral("settings.ini")));
        return ini.ReadString(QStringLiteral("main"), QStringLiteral("language"), QStringLiteral("<absent>"));
    }

    // Collects over all starts of the same Program; it is not cleared by exit() or start().
    QStringList errors;

private:
    QTemporaryDir m_dir;
};

// Every text a language file can carry, as the windows show it now (window
// by window in name order), and the
// texts the main window composes from the string table.
QStringList allTexts(const Program &p)
{
    // The snapshot is compared by position through differences(), so two calls must produce the
    // same lines in the same order. A line reads like "Main/mniFile = File", with further lines
    // for the hint and, for a radio group, its items.
    QStringList out;
    QList<QWidget *> windows = LocalizedWindows();
    // Sorts a local copy by object name, which makes the snapshot independent of the order in
    // which the windows were registered.
    std::sort(windows.begin(), windows.end(),
              [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
    for (QWidget *w : windows) {
        out << w->objectName() + QStringLiteral(" = ") + w->windowTitle();
        // The list holds plain QWidget pointers, so the element list is reached by a cross-cast;
        // it relies on each listed window also being a TLocalizedWindow.
        for (QObject *e : dynamic_cast<TLocalizedWindow *>(w)->LocalizedElements()) {
            if (e->objectName().startsWith(u'_')) // set by the program, not by language files
                continue;
            const QString name = w->objectName() + u'/' + e->objectName();
            out << name + QStringLiteral(" = ") + ElementCaption(e);
            out << name + QStringLiteral("_hint = ") + GetHint(e);
            if (auto *g = qobject_cast<TRadioGroup *>(e))
                out << name + QStringLiteral("_items = ") + g->Items().join(u'|');
        }
    }
    // Walks the keys of the default table but reads the text in force, so a string left over from
    // another language shows as a difference.
    for (const TLngItem &item : DefaultLngItems)
        out << QStringLiteral("Nonvisual/") + item.Key + QStringLiteral(" = ") + LocalText(item.Key);
    // The filter and the size presets are built by the main window from table strings. They are
    // recorded separately because the table can be right while a text composed earlier is still in
    // the old language.
    out << QStringLiteral("filter = ") + testsupport::named<TMainCommands>(p.main.get(), "MainCommands")->listDialogFilter();
    for (int i = 0; i < testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->count(); ++i)
        out << QStringLiteral("preset = ") + testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->itemText(i);
    return out;
}

// Opens "About..." as the user does and reads the version line it shows.
QString versionShownByAbout(const Program &p)
{
    QString version;
    // Has to be queued before the action is triggered: trigger() comes back only once the dialog
    // is closed, and this callback, run by the dialog's event loop, is what closes it. The capture
    // by reference depends on the same order, since the callback must run before the function
    // returns.
    QTimer::singleShot(0, p.about.get(), [&] {
        version = p.about->_lblVersion->text();
        p.about->btnClose->click();
    });
    testsupport::named<QAction>(p.main.get(), "actAbout")->trigger();
    // Makes the main window active again after the dialog, so that later steps find the state that
    // start() had set up.
    QApplication::setActiveWindow(p.main.get());
    return version;
}

// Checks that every window, element and string-table entry named by the
// file shows the file's text, and that every key of the file names something.
void expectShowsFile(const QString &fileName)
{
    IniFile ini;
    // A failed ASSERT leaves only this function; the calling test goes on with its remaining
    // checks.
    ASSERT_TRUE(ini.Load(fileName));
    for (const QString &key : ini.Keys(QStringLiteral("Nonvisual")))
        EXPECT_EQ(LocalText(key), ini.ReadString(QStringLiteral("Nonvisual"), key)) << key.toStdString();

    const QList<QWidget *> windows = LocalizedWindows();
    // [Forms] is the way in: a key there names a window, its value is the title, and the section
    // with the same name holds the texts of that window's elements.
    for (const QString &form : ini.Keys(QStringLiteral("Forms"))) {
        QWidget *window = nullptr;
        for (QWidget *w : windows)
            if (w->objectName() == form)
                window = w;
        ASSERT_NE(window, nullptr) << form.toStdString();
        EXPECT_EQ(window->windowTitle(), ini.ReadString(QStringLiteral("Forms"), form));
        const QList<QObject *> elements = dynamic_cast<TLocalizedWindow *>(window)->LocalizedElements();
        for (const QString &key : ini.Keys(form)) {
            const QString value = ini.ReadString(form, key);
            // A key has one of three shapes. "Abc" means the caption, "Abc_hint" loses five
            // characters and means the hint, and "Abc_item2" is cut at position 3, giving base
            // "Abc" and item 2. The value -1 stands for no item, because 0 is a valid item number.
            QString base = key;
            int item = -1;
            bool hint = false;
            if (key.endsWith(QStringLiteral("_hint"))) {
                base.chop(5);
                hint = true;
            } else if (const int at = key.indexOf(QStringLiteral("_item")); at > 0) {
                item = key.mid(at + 5).toInt();
                base = key.left(at);
            }
            // One key can serve several elements, for instance a main-menu entry and its twin in
            // the context menu, so all matches are checked and counted instead of stopping at the
            // first.
            int matched = 0;
            for (QObject *e : elements) {
                // Names with a leading underscore belong to the program and are left out here as
                // in allTexts(). The others are reduced by ElementKey() and compared without
                // regard to case, as the twins' names can differ from the key in case.
                if (e->objectName().startsWith(u'_')
                    || ElementKey(e->objectName(), true).compare(base, Qt::CaseInsensitive) != 0)
                    continue;
                ++matched;
                const std::string where = (form + u'/' + e->objectName() + u' ' + key).toStdString();
                if (hint)
                    EXPECT_EQ(GetHint(e), value) << where;
                else if (item >= 0)
                    EXPECT_EQ(qobject_cast<TRadioGroup *>(e)->Item(item), value) << where;
                else
                    EXPECT_EQ(ElementCaption(e), value) << where;
            }
            // Catches a key that matches no element, such as a misspelt one, which would otherwise
            // pass unnoticed because the loop checks nothing.
            EXPECT_GT(matched, 0) << "nothing is named " << (form + u'/' + key).toStdString();
        }
    }
}

TEST(LanguageStartup, TheEnglishFileWrittenAtStartIsTheDefaultFile)
{
    Program p;
    p.start();
    EXPECT_EQ(p.errors, QStringList());
    const QByteArray written = testsupport::readFile(p.path(QStringLiteral("languages/English.ini")));
    const QByteArray expected = testsupport::readFile(expectedEnglish());
    // An empty reference would make the next comparison pass for an empty written file.
    ASSERT_FALSE(expected.isEmpty());
    // On failure the bytes are shown as text; the size is halved because fromUtf16 counts 16-bit
    // units, not bytes.
    EXPECT_EQ(written, expected) << QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData()),
                                                       written.size() / 2)
                                        .toStdString();
    EXPECT_EQ(p.languageEntries(), QStringList{QStringLiteral("English (English.ini) *")});
    // The system speaks Russian, no file does: English, and it is remembered.
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("English.ini"));

    // A second start rewrites the file, whatever a translator did to it.
    p.exit();
    // Written between exit() and start(), so only the second start can have restored the original
    // bytes.
    writeLanguage(p.path(QStringLiteral("languages/English.ini")), languageFile("Englisch", "en"));
    p.start();
    EXPECT_EQ(testsupport::readFile(p.path(QStringLiteral("languages/English.ini"))), expected);
}

TEST(LanguageStartup, TheShippedGermanFileTranslatesEveryTextAndEnglishRestoresAll)
{
    Program p;
    // Must be there before start(), since the menu is compared right afterwards and is expected to
    // list it behind English, which has index 0.
    testsupport::writeFile(p.path(QStringLiteral("languages/Deutsch.ini")), testsupport::readFile(shippedGerman()));
    p.start();
    EXPECT_EQ(p.languageEntries(),
              (QStringList{QStringLiteral("English (English.ini) *"), QStringLiteral("Deutsch (Deutsch.ini)")}));
    // Taken before the first change of language, as the baseline for the comparison after
    // switching back.
    const QStringList english = allTexts(p);

    // The translation covers exactly the keys of the default file, in its order.
    IniFile en, de;
    ASSERT_TRUE(en.Load(expectedEnglish()));
    ASSERT_TRUE(de.Load(shippedGerman()));
    // Comparing the lists instead of sets also fixes the order of sections and keys. Saving the
    // localization reproduces the shipped file byte by byte only if both orders agree.
    EXPECT_EQ(de.Sections(), en.Sections());
    for (const QString &section : en.Sections())
        EXPECT_EQ(de.Keys(section), en.Keys(section)) << section.toStdString();
    EXPECT_EQ(de.ReadString("Over", "Language"), QStringLiteral("Deutsch"));
    EXPECT_EQ(de.ReadString("Over", "ISO"), QStringLiteral("de"));

    // Counts how often a language is applied, to show that one menu choice leads to one
    // application and not to several. The wrapper must pass the call on, because the program's own
    // reaction hangs on the original hook.
    int applied = 0;
    const auto hook = installedLocalization().hooks().loaded;
    installedLocalization().hooks().loaded = [&](int index) {
        ++applied;
        hook(index);
    };
    p.languageEntry(QStringLiteral("Deutsch (Deutsch.ini)"))->trigger();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(installedLocalization().currentLanguage(), 1);
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("Deutsch.ini"));
    EXPECT_EQ(p.languageEntries(),
              (QStringList{QStringLiteral("English (English.ini)"), QStringLiteral("Deutsch (Deutsch.ini) *")}));
    expectShowsFile(shippedGerman());
    // This and the next checks concern texts the main window puts together itself, which
    // expectShowsFile() cannot find under a key of the file.
    EXPECT_EQ(testsupport::named<TMainCommands>(p.main.get(), "MainCommands")->listDialogFilter(), QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"));
    // Index 5 is the last preset, the custom size.
    EXPECT_EQ(testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->itemText(5), QStringLiteral("Benutzerdefiniert..."));
    EXPECT_EQ(testsupport::named<QLabel>(p.main.get(), "StatusPanel0")->text(), QStringLiteral("Ausgewählt: 0 von 0"));
    EXPECT_EQ(testsupport::named<QLabel>(p.main.get(), "_lblDiskCount")->text(), QStringLiteral("Anzahl der Disks: 0"));
    // The twins of the context menu follow their main-menu entries (the
    // captions; the texts shown add an underlined letter).
    EXPECT_EQ(ElementCaption(p.main->findChild<QAction *>(QStringLiteral("MniUngroupSelected1"))),
              QStringLiteral("Gruppierung der ausgewählten Elemente aufheben"));
    EXPECT_EQ(ElementCaption(p.main->findChild<QAction *>(QStringLiteral("mniCheckCurrent1"))),
              QStringLiteral("Häkchen beim aktuellen Element setzen/entfernen"));

    // The About dialog composes its version line in the language in force.
    EXPECT_EQ(versionShownByAbout(p), QStringLiteral("Aktuelle Version: 0.4.0.0"));

    // The counter runs on, so the way back to English brings it from 1 to 2.
    p.languageEntry(QStringLiteral("English (English.ini)"))->trigger();
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("English.ini"));
    expectShowsFile(expectedEnglish());
    // Goes beyond the check against the file: it also covers hints and composed texts that no key
    // mentions, and would reveal a German remnant there.
    EXPECT_EQ(differences(allTexts(p), english), QStringList());
    EXPECT_EQ(versionShownByAbout(p), QStringLiteral("Current version: 0.4.0.0"));
    // Has to happen before the test ends: the wrapper refers to local variables that are gone by
    // the time p is destroyed and closes its windows.
    installedLocalization().hooks().loaded = hook;
}

TEST(LanguageStartup, SaveLocalizationRewritesTheFileInForceFromTheScreen)
{
    Program p;
    // A translator's comment and an action key: applied, but not written back.
    QByteArray german = testsupport::readFile(shippedGerman());
    // Appended behind the shipped content, so the lines fall into that file's last section; no
    // second byte order mark is added, as the file already starts with one.
    german += testsupport::utf16le(QStringLiteral("; Kommentar\r\nactExit=Schluss\r\n"));
    testsupport::writeFile(p.path(QStringLiteral("languages/Deutsch.ini")), german);
    // The name is written in a different case on purpose: the file is still found, and the
    // remembered name becomes "Deutsch.ini", as the file itself is called.
    testsupport::writeFile(p.path(QStringLiteral("settings.ini")), "[main]\r\nlanguage=deutsch.INI\r\n");
    p.start();
    // Fatal, because with English in force the save would not touch the German file under test.
    ASSERT_EQ(installedLocalization().currentLanguage(), 1);
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("Deutsch.ini"));

    testsupport::named<QAction>(p.main.get(), "actSaveLocalization")->trigger();
    // Equality with the shipped file shows both that the added lines are gone and that the texts
    // on screen reproduce the rest exactly.
    EXPECT_EQ(testsupport::readFile(p.path(QStringLiteral("languages/Deutsch.ini"))),
              testsupport::readFile(shippedGerman()));
    EXPECT_EQ(p.errors, QStringList());
}

TEST(LanguageStartup, ShowAdvancedShowsAndHidesTheAdvancedSubmenu)
{
    Program p;
    p.start();
    // Visibility is read from the submenu's action; the QMenu itself counts as visible only while
    // it is popped up.
    QAction *advanced = testsupport::named<QMenu>(p.main.get(), "mniAdvanced")->menuAction();
    EXPECT_FALSE(advanced->isVisible());
    // One change goes through the shortcut and the other through the action, showing that both
    // switch the same state. Shortcuts are matched against the active window, which start() has
    // set.
    QTest::keyClick(p.main.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(advanced->isVisible());
    testsupport::named<QAction>(p.main.get(), "actShowAdvanced")->trigger();
    EXPECT_FALSE(advanced->isVisible());
}

TEST(LanguageStartup, TheLanguageIsChosenByTheRememberedFileOrElseByTheSystemLanguage)
{
    struct Case {
        const char *settings;    // content of settings.ini, none when empty
        QStringList files;       // languages/<name>.ini with ISO after the colon
        int applied;             // the current language after the start
        const char *remembered;  // LanguageName after the start and at exit
    };
    // The remembered file wins if it exists, compared without case: "DEUTSCH.ini" beats the
    // Russian file. Otherwise a file with the system's language is taken, "RU" as well as "ru",
    // and failing that English. In each case the name of the file really used replaces the old
    // entry, so "Missing.ini" ends as "English.ini".
    const Case cases[] = {
        {"[main]\r\nlanguage=Missing.ini\r\n", {"Deutsch:de"}, 0, "English.ini"},
        {"[main]\r\nlanguage=Missing.ini\r\n", {}, 0, "English.ini"},
        {"", {"Deutsch:de", "Russisch:RU"}, 2, "Russisch.ini"},
        {"[main]\r\nlanguage=\r\n", {"Russisch:ru"}, 1, "Russisch.ini"},
        {"", {"Deutsch:de"}, 0, "English.ini"},
        {"[main]\r\nlanguage=DEUTSCH.ini\r\n", {"Deutsch:de", "Russisch:ru"}, 1, "Deutsch.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.settings) + c.files.join(u',').toStdString());
        // A new Program for each case gives it an empty folder; a settings.ini from the previous
        // case would decide the language.
        Program p;
        if (*c.settings)
            testsupport::writeFile(p.path(QStringLiteral("settings.ini")), c.settings);
        for (const QString &f : c.files) {
            // "Russisch:RU" splits into the file name "Russisch" and the ISO code "RU".
            const QString name = f.section(u':', 0, 0), iso = f.section(u':', 1);
            // The file carries its own name as the text of "Selected", a marker by which the
            // string table later tells which file was applied.
            writeLanguage(p.path(QStringLiteral("languages/") + name + QStringLiteral(".ini")),
                          languageFile(name, iso, "Tessapart", "[Nonvisual]\r\nSelected=" + name + "\r\n"));
        }
        p.start();
        // One more than the files laid out, for the English file the program writes itself.
        ASSERT_EQ(installedLocalization().languages().size(), c.files.size() + 1);
        // Which file the folder listing returns first is the system's affair.
        const QString expected = QString::fromLatin1(c.remembered);
        EXPECT_EQ(GetLanguage(installedLocalization().currentLanguage())->FileName, expected);
        // Only zero or not zero is compared, for the reason given above: the 2 in the table could
        // turn out as 1.
        EXPECT_EQ(installedLocalization().currentLanguage() == 0, c.applied == 0);
        EXPECT_EQ(p.settings.LanguageName, expected);
        // "Russisch.ini" cut at the dot gives "Russisch", the marker written into that file.
        EXPECT_EQ(LocalText(QStringLiteral("Selected")),
                  c.applied == 0 ? QStringLiteral("Selected") : expected.section(u'.', 0, 0));
        p.exit();
        EXPECT_EQ(p.storedLanguage(), expected);
    }
}

TEST(LanguageStartup, AnUnwritableLanguagesFolderShowsTheErrorAndKeepsEnglish)
{
    Program p;
    const QString languages = p.path(QStringLiteral("languages"));
    writeLanguage(languages + QStringLiteral("/Deutsch.ini"), languageFile("Deutsch", "de", "Tessapart",
                                                                           "[Forms]\r\nMain=Hauptfenster\r\n"));
    testsupport::writeFile(p.path(QStringLiteral("settings.ini")), "[main]\r\nlanguage=Deutsch.ini\r\n");
    // Reading and entering stay allowed, so the German file can still be found; only creating
    // files is denied. The file had to be written before this.
    QFile::setPermissions(languages, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The superuser writes anywhere: for it, a folder in the file's place
    // makes the file just as impossible to create.
    QFile probe(languages + QStringLiteral("/probe"));
    // A successful open proves that the permissions have no effect for this user. The probe is
    // removed again so that it does not lie among the language files.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        ASSERT_TRUE(QDir(languages).mkdir(QStringLiteral("English.ini")));
    }
    p.start();
    // Write access is needed again for the temporary folder to be deleted with its contents at the
    // end.
    QFile::setPermissions(languages, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Fatal, because first() below needs an entry.
    ASSERT_EQ(p.errors.size(), 1);
    // Only the beginning is compared, since the two ways of blocking the file fail for different
    // reasons.
    EXPECT_TRUE(p.errors.first().startsWith(QStringLiteral("Cannot create file \"%1/English.ini\". ").arg(languages)))
        << p.errors.first().toStdString();
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(p.main->windowTitle(), QStringLiteral("Tessapart"));
    // The language step was skipped: what settings.ini said stays remembered.
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("Deutsch.ini"));
    p.exit();
    EXPECT_EQ(p.storedLanguage(), QStringLiteral("Deutsch.ini"));
}

TEST(LanguageStartup, AFileOfAnotherProgramIsListedButNeverApplied)
{
    Program p;
    // Both ways of choosing point to this file, the remembered name and the ISO code of the
    // system's language, so only its application name can be what keeps it out.
    writeLanguage(p.path(QStringLiteral("languages/Fremd.ini")),
                  languageFile("Fremd", "ru", "AnderesProgramm", "[Forms]\r\nMain=Fremd\r\n[Main]\r\nmniFile=Fremd\r\n"));
    testsupport::writeFile(p.path(QStringLiteral("settings.ini")), "[main]\r\nlanguage=Fremd.ini\r\n");
    p.start();
    EXPECT_EQ(p.errors, QStringList());
    EXPECT_EQ(p.languageEntries(),
              (QStringList{QStringLiteral("English (English.ini) *"), QStringLiteral("Fremd (Fremd.ini)")}));
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(p.main->windowTitle(), QStringLiteral("Tessapart"));
    EXPECT_EQ(ElementCaption(p.main->findChild<QAction *>(QStringLiteral("mniFile"))), QStringLiteral("File"));
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("Fremd.ini"));

    // Chosen from the menu: the check mark moves, nothing else does.
    p.settings.LanguageName = QStringLiteral("English.ini");
    // Taken after start and before the choice, so a single foreign text would appear as a
    // difference.
    const QStringList before = allTexts(p);
    p.languageEntry(QStringLiteral("Fremd (Fremd.ini)"))->trigger();
    EXPECT_EQ(p.languageEntries(),
              (QStringList{QStringLiteral("English (English.ini)"), QStringLiteral("Fremd (Fremd.ini) *")}));
    EXPECT_EQ(installedLocalization().currentLanguage(), 0);
    EXPECT_EQ(p.settings.LanguageName, QStringLiteral("English.ini"));
    EXPECT_EQ(differences(allTexts(p), before), QStringList());
}

TEST(LanguageStartup, ALanguageChangeRefillsTheDiskSizesWithoutChoosingOne)
{
    Program p;
    testsupport::writeFile(p.path(QStringLiteral("languages/Deutsch.ini")), testsupport::readFile(shippedGerman()));
    // Profile 5 is the custom size; with the high part 0 the size is the low part, 1000.
    testsupport::writeFile(p.path(QStringLiteral("settings.ini")),
                           "[disk]\r\ndiskprofile=5\r\ndiskcustomlo=1000\r\ndiskcustomhi=0\r\n");
    p.start();
    ASSERT_EQ(testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->currentIndex(), 5);
    p.main->Elements().DiskCapacity = 12345; // a value the combo's handler would replace
    // Clearing and refilling a combo box normally emits this signal, and its handler would
    // overwrite the capacity; a count of 0 shows that the refill stays silent.
    QSignalSpy chosen(testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes"), &QComboBox::currentIndexChanged);
    p.languageEntry(QStringLiteral("Deutsch (Deutsch.ini)"))->trigger();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->currentIndex(), 5);
    EXPECT_EQ(p.main->Elements().DiskCapacity, 12345);
    QStringList items;
    for (int i = 0; i < testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->count(); ++i)
        items << testsupport::named<QComboBox>(p.main.get(), "CDBdisksizes")->itemText(i);
    // The size names are the same in both languages; only the custom entry is translated.
    EXPECT_EQ(items, (QStringList{"CD (650MB)", "CD (700MB)", "CD (800MB)", "DVD 5 (4.7GB)", "DVD 9 (8.5GB)",
                                  "Benutzerdefiniert..."}));
    EXPECT_EQ(p.settings.CustomDiskSize, 1000);
}

TEST(LanguageStartup, TheResultPageFollowsTheLanguageOrGoesBlankWhenStale)
{
    Program p;
    testsupport::writeFile(p.path(QStringLiteral("languages/Deutsch.ini")), testsupport::readFile(shippedGerman()));
    testsupport::writeFile(p.path(QStringLiteral("data/a.bin")), QByteArray(3000, 'a'));
    testsupport::writeFile(p.path(QStringLiteral("data/b.bin")), QByteArray(2000, 'b'));
    p.start();
    // Only the first file is added now; the second is kept back to make the result stale later.
    testsupport::named<TMainCommands>(p.main.get(), "MainCommands")->addPaths({p.path(QStringLiteral("data/a.bin"))});
    testsupport::named<QAction>(p.main.get(), "actStart")->trigger();
    ASSERT_FALSE(p.main->Elements().Stale);
    const QString english = testsupport::named<TReportView>(p.main.get(), "OutWB")->toPlainText();
    EXPECT_TRUE(english.contains(QStringLiteral("Elements count"))) << english.toStdString();

    p.languageEntry(QStringLiteral("Deutsch (Deutsch.ini)"))->trigger();
    const QString german = testsupport::named<TReportView>(p.main.get(), "OutWB")->toPlainText();
    EXPECT_TRUE(german.contains(QStringLiteral("Anzahl der Elemente"))) << german.toStdString();
    EXPECT_FALSE(german.contains(QStringLiteral("Elements count")));
    // The page is recomposed from the existing result, so the file computed before the change is
    // still listed.
    EXPECT_TRUE(german.contains(p.path(QStringLiteral("data/a.bin"))));

    testsupport::named<TMainCommands>(p.main.get(), "MainCommands")->addPaths({p.path(QStringLiteral("data/b.bin"))});
    // The new element no longer matches the computed result, so there is nothing valid to show in
    // the new language.
    ASSERT_TRUE(p.main->Elements().Stale);
    p.languageEntry(QStringLiteral("English (English.ini)"))->trigger();
    EXPECT_EQ(testsupport::named<TReportView>(p.main.get(), "OutWB")->toPlainText(), QString());
}

} // namespace
