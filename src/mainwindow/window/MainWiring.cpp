// Where the window's parts are connected. Read top to bottom, this is every
// way the parts talk to each other: the pages and the grids ask by signals,
// the commands act on the list and ask for Up, and the window's own commands
// (panels, result, dialogs, languages) are bound here.
#include "MainForm.h"

#include "AboutForm.h"
#include "AssistantPage.h"
#include "MainGrid.h"
#include "OptionsForm.h"
#include "RecentListsMenu.h"
#include "SettingsPage.h"
#include "WorkArea.h"
#include "WorkRunner.h"

#include <QAction>
#include <QStatusBar>
#include <QMenu>
#include <QTimer>

namespace {
constexpr int StatusMessageTimeout = 10000; // ms
} // namespace

void TMain::connectParts()
{
    using C = TMainCommands;

    // The commands that act on the window's own parts.
    m_commands->bind(C::SaveResultAsHTML, [this] { saveResultAsHtml(); });
    m_commands->bind(C::SaveResultAsText, [this] { saveResultAsText(); });
    m_commands->bind(C::Exit, [this] { close(); });
    m_commands->bind(C::ShowRightPanel, [this] { showRightPanel(); });
    m_commands->bind(C::ShowLeftPanel, [this] { showLeftPanel(); });
    m_commands->bind(C::ResultInBrowser, [this] { showResultInBrowser(); });
    m_commands->bind(C::RefreshResult, [this] { refreshResult(); });
    m_commands->bind(C::Options, [this] { showOptions(); });
    m_commands->bind(C::SaveLocalization, [this] { saveLocalization(); });
    m_commands->bind(C::ShowAdvanced, [this] { showAdvancedMenu(); });
    m_commands->bind(C::About, [this] { showAbout(); });
    connectArchive();
    m_commands->bind(C::SetDisk, [this] { m_commands->setDiskFromText(m_assistantPage->diskNumberText()); });
    connect(m_commands, &TMainCommands::collated, this, &TMain::showCollatedResult);
    m_commands->bind(C::WriteDisks, [this] { writeDisks(); });
    m_commands->bind(C::ArchiveNew, [this] { m_commands->archiveNew(m_paths.catalogFile()); });
    connect(m_commands, &TMainCommands::collated, command(C::WriteDisks), [this] {
        command(TMainCommands::WriteDisks)->setEnabled(true);
    });
    connect(m_commands->runner(), &TWorkRunner::busyChanged, this, &TMain::setBusy);
    connect(m_commands, &TMainCommands::listStateChanged, this, &TMain::updateTitle);
    connect(m_commands, &TMainCommands::listStateChanged, m_recentLists,
            [this] {
                m_recentLists->note(m_commands->listFileName());
                keepSettings();
            });
    connect(m_commands, &TMainCommands::statusMessage, this,
            [this](const QString &text) { m_statusBar->showMessage(text, StatusMessageTimeout); });

    // The element table.
    TMainGrid *table = m_workArea->table();
    connect(table, &TMainGrid::listChanged, this, &TMain::Up);
    connect(table, &TMainGrid::sortRequested, this, [this](int column) {
        const C::Command sort[TMainGrid::ColumnCount] = {C::SortByName, C::SortBySize, C::SortByDisk};
        command(sort[column])->trigger();
    });
    connect(table, &TMainGrid::executeRequested, command(C::Execute), &QAction::trigger);
    connect(table, &TMainGrid::removeRequested, command(C::RemoveSelected), &QAction::trigger);
    connect(table, &TMainGrid::contextMenuRequested, this,
            [this](const QPoint &globalPos) { m_contextMenu->popup(globalPos); });
    connect(table, &TMainGrid::digitTyped, this, [this](int digit) {
        m_workArea->showPage(m_assistantPage);
        m_assistantPage->beginDiskEntry(digit);
    });

    // The Settings tab.
    connect(m_settingsPage, &TSettingsPage::diskSizeChanged, this, &TMain::Up);
    connect(m_settingsPage, &TSettingsPage::invalidNumber, this, [this](const QString &message) {
        if (Prompts.Error)
            Prompts.Error(this, message);
    });

    // The Assistant tab: Enter after a digit typed on the table returns there.
    connect(m_assistantPage, &TAssistantPage::diskEntryDone, table,
            [table] { table->setFocus(Qt::OtherFocusReason); });

    // The language is loaded once the dialogs exist.
    connect(m_languageTimer, &QTimer::timeout, this, [this] { m_commands->run([this] { loadFirstLanguage(); }); });
}

void TMain::showRightPanel()
{
    command(TMainCommands::ShowRightPanel)->setChecked(m_workArea->toggleRightPanel());
}

void TMain::showLeftPanel()
{
    command(TMainCommands::ShowLeftPanel)->setChecked(m_workArea->toggleLeftPanel());
}

void TMain::showOptions()
{
    if (m_optionsDialog)
        m_optionsDialog->exec();
    // Whatever the dialog's result: the table and the status line show the
    // settings as they are now.
    Up();
}

void TMain::showAbout()
{
    if (m_aboutDialog)
        m_aboutDialog->exec();
}
