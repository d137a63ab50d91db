#include "MainForm.h"

#include "FileError.h"
#include "AssistantPage.h"
#include "MainGrid.h"
#include "RecentListsMenu.h"
#include "ResultPage.h"
#include "SettingsPage.h"
#include "WorkArea.h"
#include "WorkRunner.h"
#include "WriteDisksProgress.h"
#include "StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The window's fonts are asked for by name; where a system lacks them, a
// sans-serif of about the same width stands in, so that sizes still fit
// their columns.
void installFontSubstitutes()
{
    const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                               QStringLiteral("DejaVu Sans")};
    for (const char *family : {"Tahoma", "MS Sans Serif", "Arial"})
        if (QFont::substitutes(QString::fromLatin1(family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(family), standIns);
}

} // namespace

TMain::TMain(TSettings &settings, const QString &appDir, QWidget *parent)
    : QMainWindow(parent), Prompts(TMainPrompts::standard()), m_elements(std::make_unique<TElements>()),
      m_settings(settings),
      m_paths(appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir)
{
    setObjectName(QStringLiteral("Main"));
    installFontSubstitutes();
    m_settings = TSettings();
    m_settings.AppDir = appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir;
    if (!m_settings.AppDir.endsWith(QDir::separator()) && !m_settings.AppDir.endsWith(u'/'))
        m_settings.AppDir += QDir::separator();

    // The window's elements, in the order the language files list them.
    m_commands = new TMainCommands(this, *m_elements, m_lastRun, Prompts, m_settings, [this] { Up(); });
    m_commands->setPrepareRefresh([this] { prepareRefresh(); });
    for (QAction *action : m_commands->actions())
        Own(action);
    createToolBar();
    createPages();
    createMenus();
    createStatusBar();

    m_languageTimer = new QTimer(this);
    m_languageTimer->setObjectName(QStringLiteral("Timer1"));
    m_languageTimer->setSingleShot(true);
    m_languageTimer->setInterval(1);

    connectParts();

    resize(740, 600);
    setMinimumSize(420, 300);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    RegisterLocalizedWindow(this);
    FormCreate();
}

TMain::~TMain()
{
    FormDestroy();
    // A field that holds the focus reads its text when it loses it, which
    // tearing the window down would do after the list it writes is gone:
    // it loses it now, quietly (no message while the window closes).
    const QSignalBlocker quiet(m_settingsPage);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TMain::createPages()
{
    m_workArea = new TWorkArea(*m_elements, m_settings, this);
    setCentralWidget(m_workArea);
    for (QObject *element : m_workArea->localizedElements())
        Own(element);

    m_resultPage = new TResultPage;
    m_workArea->addPage(m_resultPage, QStringLiteral("Result"));
    for (QObject *element : m_resultPage->localizedElements())
        Own(element);

    m_settingsPage = new TSettingsPage(*m_elements, m_settings, m_diskSizes, command(TMainCommands::UnlimDisks));
    m_workArea->addPage(m_settingsPage, QStringLiteral("Settings"));
    for (QObject *element : m_settingsPage->localizedElements())
        Own(element);

    m_assistantPage = new TAssistantPage(*m_elements, command(TMainCommands::SetDisk),
                                         command(TMainCommands::AutosetDisk));
    m_workArea->addPage(m_assistantPage, QStringLiteral("Assistant"));
    for (QObject *element : m_assistantPage->localizedElements())
        Own(element);
}

void TMain::createStatusBar()
{
    constexpr int StatusLineHeight = 19;
    constexpr int SelectionStatusWidth = 300;
    m_statusBar = Own(new QStatusBar(this));
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setFixedHeight(StatusLineHeight);
    setStatusBar(m_statusBar);
    m_selectionStatus = new QLabel(m_statusBar);
    m_selectionStatus->setObjectName(QStringLiteral("StatusPanel0"));
    m_selectionStatus->setTextFormat(Qt::PlainText);
    m_selectionStatus->setFixedWidth(SelectionStatusWidth);
    m_currentStatus = new QLabel(m_statusBar);
    m_currentStatus->setObjectName(QStringLiteral("StatusPanel1"));
    m_currentStatus->setTextFormat(Qt::PlainText);
    for (QLabel *panel : {m_selectionStatus, m_currentStatus}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
    }
    m_statusBar->addWidget(m_selectionStatus);
    m_statusBar->addWidget(m_currentStatus, 1);
    // Whether the last run's disks fit their medium; empty after a run in bytes.
    m_mediumStatus = new QLabel(m_statusBar);
    m_mediumStatus->setObjectName(QStringLiteral("StatusPanelMedium"));
    m_mediumStatus->setTextFormat(Qt::PlainText);
    m_mediumStatus->setContentsMargins(2, 0, 2, 0);
    m_statusBar->addPermanentWidget(m_mediumStatus);
    m_listStatus = new QLabel(m_statusBar);
    m_listStatus->setObjectName(QStringLiteral("StatusList"));
    m_listStatus->setTextFormat(Qt::PlainText);
    m_listStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_listStatus->setContentsMargins(2, 0, 2, 0);
    m_statusBar->addPermanentWidget(m_listStatus);
}

void TMain::FormCreate()
{
    // The Result tab first, so that the tabs are laid out from it.
    m_workArea->showPage(0);
    // The language files and the languages menu (the language itself is
    // loaded by the timer, once the dialogs exist).
    startLocalization();

    // settings.ini: the settings, the splitter and the window's rectangle.
    LoadSettingsFile(m_paths.settingsFileToRead(), m_settings, m_placement);
    m_workArea->showSplitterPosition();
    if (m_placement.Left || m_placement.Top || m_placement.Right || m_placement.Bottom) {
        const QRect now = geometry();
        const int left = m_placement.Left.value_or(now.left());
        const int top = m_placement.Top.value_or(now.top());
        const int right = m_placement.Right.value_or(now.left() + now.width());
        const int bottom = m_placement.Bottom.value_or(now.top() + now.height());
        setGeometry(QRect(left, top, qMax(0, right - left), qMax(0, bottom - top)));
    }

    command(TMainCommands::UnlimDisks)->setChecked(m_settings.UnlimitedDisks);
    // The disk-size presets, with the custom size read from settings.ini; a
    // preset number out of range selects the first.
    m_diskSizes = BuildDiskSizePresets(LocalText(QStringLiteral("Custom")), m_settings.CustomDiskSize);
    if (m_settings.DiskProfile < 0 || m_settings.DiskProfile >= int(m_diskSizes.size()))
        m_settings.DiskProfile = 0;
    m_settingsPage->showPresets();
    setAcceptDrops(true);
    // The size field shows the chosen preset's size (showing it runs the
    // field's handler like any text change); the list takes the size the
    // settings make, a chosen medium's first.
    m_settingsPage->showDiskSize(m_diskSizes[size_t(m_settingsPage->presetIndex())].Bytes);
    m_settingsPage->takeDiskSize();
    m_settingsPage->applyMedium();
    m_settingsPage->showDiskCount(m_settings.DiskCount);
    QFont tableFont(QStringLiteral("Tahoma"));
    tableFont.setPixelSize(11);
    m_workArea->table()->setFont(tableFont);
    m_recentLists->rebuild();
    setWindowTitle(QStringLiteral("Tessapart"));
    // The window opens on the Assistant tab.
    m_workArea->showPage(2);
    m_languageTimer->start();
}

void TMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;

    m_placement = currentPlacement();
    const QString fileName = m_paths.settingsFileToWrite();
    try {
        SaveSettingsFile(fileName, m_settings, m_placement);
    } catch (const TFileError &e) {
        if (Prompts.Error)
            Prompts.Error(this, e.message());
    }
}

TWindowPlacement TMain::currentPlacement() const
{
    TWindowPlacement p;
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.Left = r.left();
    p.Top = r.top();
    p.Right = r.left() + r.width();
    p.Bottom = r.top() + r.height();
    p.Cmd = (windowState() & Qt::WindowMinimized) ? 2 : (windowState() & Qt::WindowMaximized) ? 3 : 1;
    return p;
}

// The whole file, as at exit, but only when a setting differs from what was
// written last or from what start-up settled on (the file read, the first
// language applied): starting alone writes nothing, nor does moving the window. A file that
// cannot be written is tried again only at exit, which says so.
void TMain::keepSettings()
{
    // Nothing is kept yet (not even the program's folder) until start-up has
    // settled the settings: the first language applied (loadFirstLanguage).
    if (m_destroyed || m_settingsUnwritable || m_keptSettings.AppDir.isEmpty() || m_settings == m_keptSettings)
        return;
    try {
        SaveSettingsFile(m_paths.settingsFileToWrite(), m_settings, isVisible() ? currentPlacement() : m_placement);
        m_keptSettings = m_settings;
    } catch (const TFileError &) {
        m_settingsUnwritable = true;
    }
}

void TMain::ShowWithPlacement()
{
    switch (m_placement.Cmd.value_or(1)) {
    case 2:
        showMinimized();
        break;
    case 3:
        showMaximized();
        break;
    default:
        show();
        break;
    }
}

void TMain::SetDialogs(TAbout *about, TOptions *options)
{
    m_aboutDialog = about;
    m_optionsDialog = options;
    if (options)
        connectCatalogOption(options);
}

QList<QObject *> TMain::LocalizedElements() const
{
    return m_elementOrder;
}

void TMain::closeEvent(QCloseEvent *event)
{
    // Writing stops only when the user says so (or the system ends the
    // program); the window closes once the job has stopped.
    if (writing()) {
        event->ignore();
        if (m_ending || (Prompts.YesNo && Prompts.YesNo(this, LocalText(QStringLiteral("StopWriting"))))) {
            m_closeWhenIdle = true;
            m_writeProgress->reject();
        }
        return;
    }
    if (busy()) {
        m_closeWhenIdle = true;
        m_commands->runner()->cancel();
        event->ignore();
        return;
    }
    if (m_ending) {
        keepRecoveryCopy();
        closeWriteSummary();
        m_workArea->showPage(0);
        QMainWindow::closeEvent(event);
        return;
    }
    // The Result tab is the one shown when the window comes back.
    bool mayClose = false;
    m_commands->run([this, &mayClose] { mayClose = m_commands->settleChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    closeWriteSummary();
    m_workArea->showPage(0);
    QMainWindow::closeEvent(event);
}

// The summary of a finished writing goes with the window (it would keep the
// program running as a window of its own).
void TMain::closeWriteSummary()
{
    if (m_writeProgress)
        m_writeProgress->reject();
}
