// The window behaves as other desktop programs do: Ctrl+Q quits as Alt+X
// does, and a file without a program to open it is named in a message.
#include "MainWindowFixture.h"

#include "AboutForm.h"
#include "AppPaths.h"
#include "OptionsForm.h"
#include "DialogFolders.h"
#include "ElementKind.h"
#include "IniFile.h"
#include "LanguageFiles.h"
#include "Settings.h"
#include "StringTable.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QSet>
#include <QStandardPaths>

#include <functional>

namespace {

class DesktopConventions : public MainWindowTest {};

} // namespace

TEST_F(DesktopConventions, CtrlQQuitsAsAltXDoes)
{
    const QList<QKeySequence> keys = action("actExit")->shortcuts();
    EXPECT_EQ(keys, QList<QKeySequence>({QKeySequence(QStringLiteral("Alt+X")), QKeySequence(QStringLiteral("Ctrl+Q"))}));
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_main->isVisible());
}

TEST_F(DesktopConventions, ReportWithoutAProgramToOpenItIsNamedInAMessage)
{
    addFiles(2);
    key(Qt::Key_F9);
    // No handler for files: the offscreen desktop opens nothing.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    key(Qt::Key_F12);
    const QString page = QDir::toNativeSeparators(AppPaths(m_settings.AppDir).resultPageFile());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("No program is set to open \"%1\".").arg(page));
    EXPECT_TRUE(QFileInfo(page).isFile());
    Errors.clear();
}

TEST_F(DesktopConventions, ElementWithoutAProgramToOpenItIsNamedInAMessage)
{
    addFiles(1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    list().SetCurrent(0);
    action("actExecute")->trigger();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("No program is set to open \"%1\".").arg(list().GetElement(0)->Items.front().Path));
    Errors.clear();
}

// Each kind of file dialog opens where it was last used; before that, and
// once that folder is gone, in the documents folder (when it exists) or home.
TEST_F(DesktopConventions, FileDialogsOpenInTheFolderLastUsedForTheirPurpose)
{
    const QString fallback = ExistingFolderOrDefault(QString());
    ASSERT_TRUE(QFileInfo(fallback).isDir());
    addFiles(1);
    key(Qt::Key_F9);
    struct Case {
        const char *name;
        std::function<QString()> ask; // runs the command, returns the folder offered
        std::function<void(const QString &)> answer;
    };
    const Case cases[] = {
        {"list file", [this] {
             action("actOpenList")->trigger();
             return OpenRequests.last().Folder;
         }, [this](const QString &folder) { FileAnswer = folder + QStringLiteral("/list.txt"); }},
        {"report", [this] {
             action("actSaveResultAsText")->trigger();
             return SaveRequests.last().Folder;
         }, [this](const QString &folder) { FileAnswer = folder + QStringLiteral("/report.txt"); }},
        {"folder of elements", [this] {
             action("actAddFromFolder")->trigger();
             return FolderStarts.last();
         }, [this](const QString &folder) { FolderAnswer = folder; }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_dir.filePath(QStringLiteral("used%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        SaveAnswer = TSaveChoice::Discard;
        c.answer(folder);
        EXPECT_EQ(c.ask(), fallback);
        FileAnswer.clear();
        FolderAnswer.clear();
        EXPECT_EQ(c.ask(), folder);
        // A folder that is gone is never offered.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        EXPECT_EQ(c.ask(), fallback);
    }
    // Remembered in settings.ini for the next start.
    EXPECT_EQ(m_settings.LastFolders.value(QStringLiteral("lists")), m_dir.filePath(QStringLiteral("used1")));
    const QString settingsFile = m_dir.filePath(QStringLiteral("app/settings.ini"));
    m_main.reset();
    IniFile ini;
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.ReadString(QStringLiteral("folders"), QStringLiteral("reports")), m_dir.filePath(QStringLiteral("used2")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("folders"), QStringLiteral("elements")), m_dir.filePath(QStringLiteral("used3")));
}

TEST(DialogFolders, OnlyAnExistingFolderIsOffered)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    testsupport::writeFile(file, "x");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(ExistingFolderOrDefault(dir.path()), dir.path());
    EXPECT_EQ(ExistingFolderOrDefault(QString()), fallback);
    EXPECT_EQ(ExistingFolderOrDefault(dir.filePath(QStringLiteral("missing"))), fallback);
    EXPECT_EQ(ExistingFolderOrDefault(file), fallback);
}

// Options and About are dialogs: a title and a close box, no minimize or maximize.
TEST(DialogWindows, OptionsAndAboutHaveNoMinimizeOrMaximize)
{
    TSettings settings;
    TOptions options(settings);
    TAbout about;
    for (const QWidget *dialog : {static_cast<QWidget *>(&options), static_cast<QWidget *>(&about)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
}

// With German chosen, Qt's own buttons (message boxes, file dialogs) are
// German too; English brings Qt's English back.
TEST_F(DesktopConventions, QtsOwnTextsFollowTheChosenLanguage)
{
    restartWithShippedGerman();
    QTest::qWait(20);
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    LoadLanguageFile(0);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    // Gone with the window.
    m_main.reset();
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// Every entry of the menu bar, its menus and the context menu has an
// underlined letter of its own within its menu; the captions the language
// files read stay without the "&".
TEST_F(DesktopConventions, MenusGetDistinctMnemonicsWithoutChangingTheirCaptions)
{
    int checked = 0;
    std::function<void(const QList<QAction *> &)> check = [&](const QList<QAction *> &actions) {
        QSet<QChar> letters;
        QStringList without; // entries whose every letter another entry took
        for (QAction *a : actions) {
            if (a->isSeparator() || !a->property("menuEntry").toBool())
                continue;
            SCOPED_TRACE(a->objectName().toStdString());
            const QString shown = a->text();
            const qsizetype at = shown.indexOf(u'&');
            if (at < 0) {
                without << shown;
                EXPECT_EQ(ElementCaption(a), shown);
            } else {
                EXPECT_EQ(shown.count(u'&'), 1);
                EXPECT_FALSE(letters.contains(shown.at(at + 1).toLower())) << shown.toStdString();
                letters.insert(shown.at(at + 1).toLower());
                EXPECT_EQ(ElementCaption(a), QString(shown).remove(at, 1));
                ++checked;
            }
            if (a->menu())
                check(a->menu()->actions());
        }
        for (const QString &text : std::as_const(without))
            for (const QChar c : text) {
                if (c.isLetterOrNumber()) {
                    EXPECT_TRUE(letters.contains(c.toLower())) << text.toStdString();
                }
            }
    };
    check(m_main->menuBar()->actions());
    check(named<QMenu>("PopupMenu")->actions());
    EXPECT_GT(checked, 40);
    EXPECT_EQ(ElementCaption(named<QAction>("mniFile")), QStringLiteral("File"));
    EXPECT_EQ(named<QAction>("mniFile")->text(), QStringLiteral("&File"));
}

namespace {
QStringList g_warnings;
void collectWarnings(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_warnings << message;
}
} // namespace

// At the first start (no settings, no language files) every function key of
// the window reaches its command: none is claimed twice.
TEST_F(DesktopConventions, FunctionKeysAreNotAmbiguousAtTheFirstStart)
{
    // The dialogs as the program creates them at start.
    TAbout about;
    TOptions options(m_settings);
    m_main->SetDialogs(&about, &options);
    QTest::qWait(50); // the first language is loaded by then
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    FolderAnswer.clear();
    key(Qt::Key_F2);
    qInstallMessageHandler(previous);
    EXPECT_EQ(FolderTitles.size(), 1);
    EXPECT_FALSE(g_warnings.join(u'\n').contains(QStringLiteral("Ambiguous"))) << g_warnings.join(u'\n').toStdString();
    m_main.reset(); // before the dialogs it was given
}

// Tab brings the focus to the table with a frame in the highlight colour; a
// click shows none (the current row's lines already say where the user is).
TEST_F(DesktopConventions, TheTableFramesFocusThatTabBrought)
{
    addFiles(2);
    const QColor highlight = grid()->palette().color(QPalette::Highlight);
    grid()->clearFocus();
    grid()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid()->hasFocus());
    EXPECT_TRUE(grid()->showsKeyboardFocus());
    QImage image = gridImage();
    EXPECT_EQ(image.pixelColor(1, image.height() / 2), highlight);

    grid()->clearFocus();
    EXPECT_FALSE(grid()->showsKeyboardFocus());
    grid()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(grid()->showsKeyboardFocus());
    image = gridImage();
    EXPECT_NE(image.pixelColor(1, image.height() / 2), highlight);
}

#include "moc_MainWindowFixture.cpp"
