// Creation of the commands, and how every handler runs.
#include "MainCommands.h"

#include "WorkRunner.h"

#include "Elements.h"
#include "FileError.h"
#include "Settings.h"

#include <QAction>
#include <QWidget>

#include <utility>

// Builds the QAction for each Command value and decides how a triggered command reaches its code.
// The constructor first creates every action into m_actions, then connects the list commands to
// member functions through handle, and the remaining actions do nothing until a handler is given
// through bind. A trigger goes from the action to the closure made in bind, then to run, then to
// the handler, so errors from every command end in one place. Handlers share m_list, m_history and
// m_recorded, and m_refresh is what brings the window up to date after them.
TMainCommands::TMainCommands(QWidget *window, TElements &list, TPlanResult &lastRun, const TMainPrompts &prompts,
                             TSettings &settings, std::function<void()> refresh)
    : QObject(window), m_window(window), m_list(list), m_lastRun(lastRun), m_prompts(prompts), m_settings(settings),
      m_refresh(std::move(refresh)), m_history(list)
{
    setObjectName(QStringLiteral("MainCommands"));
    m_runner = new TWorkRunner(window);
    // Every Command value before CommandCount needs a call here, in the order of the enum. The
    // slots of m_actions start as null and are used without a check afterwards, so all of these
    // calls must come before the first setEnabled, setShortcuts or handle on the same command.
    create(Clear, "actClear", QStringLiteral("Clear elements list"), "Ctrl+N");
    create(AddFromFolder, "actAddFromFolder", QStringLiteral("Add elements from folder..."), "F2");
    create(OpenList, "actOpenList", QStringLiteral("Open elements list..."), "Ctrl+O");
    create(SaveList, "actSaveList", QStringLiteral("Save elements list"), "Ctrl+S");
    create(SaveListAs, "actSaveListAs", QStringLiteral("Save elements list as..."), "Ctrl+Shift+S");
    create(Start, "actStart", QStringLiteral("Start collating"), "F9");
    create(GetSize, "actGetSize", QStringLiteral("Get elements size"), "F3");
    create(RefreshElements, "actRefreshElements", QStringLiteral("Refresh elements"), "F5");
    create(SaveResultAsHTML, "actSaveResultAsHTML", QStringLiteral("Save result as HTML..."), "");
    create(SaveResultAsText, "actSaveResultAsText", QStringLiteral("Save result as text..."), "");
    create(Exit, "actExit", QStringLiteral("Exit"), "Alt+X");
    create(SelectAll, "actSelectAll", QStringLiteral("Select all"), "Ctrl+A");
    create(InvertSelection, "actInvertSelection", QStringLiteral("Invert selection"), "Ctrl+I");
    create(ClearSelection, "actClearSelection", QStringLiteral("Clear selection"), "Ctrl+R");
    create(RemoveSelected, "actRemoveSelected", QStringLiteral("Remove selected"), "Ctrl+D");
    create(ResetDisksSets, "actResetDisksSets", QStringLiteral("Reset all assigned disks"), "Ctrl+Shift+R");
    create(RemoveMissing, "actRemoveMissing", QStringLiteral("Remove missing elements"), "");
    create(RemoveEmpty, "actRemoveEmpty", QStringLiteral("Remove empty elements"), "");
    create(CheckCurrent, "actCheckCurrent", QStringLiteral("Check/Uncheck current"), "Shift+C");
    create(CheckSelected, "actCheckSelected", QStringLiteral("Check selected"), "Shift+S");
    create(CheckAll, "actCheckAll", QStringLiteral("Check all"), "Shift+A");
    create(UncheckSelected, "actUncheckSelected", QStringLiteral("Uncheck selected"), "Shift+U");
    create(UncheckWithDisk, "actUncheckWithDisk", QStringLiteral("Uncheck elements with assigned disk"), "Ctrl+Shift+U");
    create(UncheckAll, "actUncheckAll", QStringLiteral("Uncheck all"), "Shift+R");
    create(GroupSelected, "actGroupSelected", QStringLiteral("Group selected"), "Ctrl+G");
    create(UngroupSelected, "actUngroupSelected", QStringLiteral("Ungroup selected"), "Ctrl+U");
    create(AutosetDisk, "actAutosetDisk", QStringLiteral("Autoset"), "Shift+Space");
    create(SortByName, "actSortByName", QStringLiteral("Sort by name"), "Ctrl+1");
    create(SortBySize, "actSortBySize", QStringLiteral("Sort by size"), "Ctrl+2");
    create(SortByDisk, "actSortByDisk", QStringLiteral("Sort by disk"), "Ctrl+3");
    create(ShowRightPanel, "actShowRightPanel", QStringLiteral("Show settings and result"), "");
    create(ShowLeftPanel, "actShowLeftPanel", QStringLiteral("Show table"), "");
    create(ResultInBrowser, "actResultInBrowser", QStringLiteral("Show result in browser..."), "F12");
    create(RefreshResult, "actRefreshResult", QStringLiteral("Refresh result"), "Shift+F5");
    create(Options, "actOptions", QStringLiteral("Options..."), "");
    create(SaveLocalization, "actSaveLocalization", QStringLiteral("Save localization"), "");
    create(ShowAdvanced, "actShowAdvanced", QStringLiteral("Show advanced"), "Ctrl+F12");
    create(About, "actAbout", QStringLiteral("About..."), "");
    create(Execute, "actExecute", QStringLiteral("Execute"), "");
    create(SetDisk, "actSetDisk", QStringLiteral("Set to:"), "");
    create(UnlimDisks, "actUnlimDisks", QStringLiteral("Unlimited"), "");
    create(WriteDisks, "actWriteDisks", QStringLiteral("Write disks..."), "");
    m_actions[WriteDisks]->setEnabled(false); // until a run has placed the elements
    create(Undo, "actUndo", QStringLiteral("Undo"), "Ctrl+Z");
    create(Redo, "actRedo", QStringLiteral("Redo"), "Ctrl+Shift+Z");
    create(ArchiveNew, "actArchiveNew", QStringLiteral("Archive what's new"), "Ctrl+Shift+N");
    create(FindInArchive, "actFindInArchive", QStringLiteral("Find in archive..."), "Ctrl+F");
    create(Discs, "actDiscs", QStringLiteral("Discs..."), "");
    create(CheckDisc, "actCheckDisc", QStringLiteral("Check a disc..."), "");
    create(RepairImages, "actRepairImages", QStringLiteral("Repair disc images..."), "");
    create(JoinSplitFiles, "actJoinSplitFiles", QStringLiteral("Join split files..."), "");

    // Ctrl+Q, the desktop's quit key, beside the program's own Alt+X.
    m_actions[Exit]->setShortcuts({m_actions[Exit]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q"))});

    // Check items; a trigger flips them before the handler runs.
    for (const Command c : {ShowRightPanel, ShowLeftPanel, UnlimDisks}) {
        m_actions[c]->setCheckable(true);
        // Sets the starting state without running a handler: setChecked emits toggled, while bind
        // listens to triggered.
        m_actions[c]->setChecked(true);
    }

    // Only commands carried out by this class are connected here. Others, such as Exit, Options
    // and WriteDisks, have an action but no handler yet. A new list command needs its enum value,
    // its create call and a line here.
    handle(Clear, &TMainCommands::clearList);
    handle(AddFromFolder, &TMainCommands::addFromFolder);
    handle(OpenList, &TMainCommands::openList);
    handle(SaveList, &TMainCommands::saveList);
    handle(SaveListAs, &TMainCommands::saveListAs);
    handle(Start, &TMainCommands::startCollating);
    handle(GetSize, &TMainCommands::getSize);
    handle(RefreshElements, &TMainCommands::refreshElements);
    handle(SelectAll, &TMainCommands::selectAll);
    handle(InvertSelection, &TMainCommands::invertSelection);
    handle(ClearSelection, &TMainCommands::clearSelection);
    handle(RemoveSelected, &TMainCommands::removeSelected);
    handle(ResetDisksSets, &TMainCommands::resetDisks);
    handle(RemoveMissing, &TMainCommands::removeMissing);
    handle(RemoveEmpty, &TMainCommands::removeEmpty);
    handle(CheckCurrent, &TMainCommands::checkCurrent);
    handle(CheckSelected, &TMainCommands::checkSelected);
    handle(CheckAll, &TMainCommands::checkAll);
    handle(UncheckSelected, &TMainCommands::uncheckSelected);
    handle(UncheckWithDisk, &TMainCommands::uncheckWithDisk);
    handle(UncheckAll, &TMainCommands::uncheckAll);
    handle(GroupSelected, &TMainCommands::groupSelected);
    handle(UngroupSelected, &TMainCommands::ungroupSelected);
    handle(AutosetDisk, &TMainCommands::autosetDisk);
    handle(SortByName, &TMainCommands::sortByName);
    handle(SortBySize, &TMainCommands::sortBySize);
    handle(SortByDisk, &TMainCommands::sortByDisk);
    handle(Execute, &TMainCommands::executeCurrent);
    handle(UnlimDisks, &TMainCommands::unlimitedDisks);
    handle(Undo, &TMainCommands::undo);
    handle(Redo, &TMainCommands::redo);
    // Brings Undo and Redo in line with the new history, since a QAction starts out enabled. It
    // needs both actions to exist, so it cannot move above the create calls.
    updateHistoryActions();
}

void TMainCommands::create(Command command, const char *name, const QString &caption, const char *shortcut)
{
    // The window is the parent and deletes the action; m_actions holds plain pointers that must
    // not be deleted here.
    auto *action = new QAction(caption, m_window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action); // shortcuts work anywhere in the window
    // The enum value is the index, so Clear fills slot 0 and AddFromFolder slot 1.
    m_actions[command] = action;
}

void TMainCommands::handle(Command command, void (TMainCommands::*handler)())
{
    // Wraps the member pointer in a closure on this object and passes it to bind, so built-in
    // commands and those of the window take the same way through run.
    bind(command, [this, handler] { (this->*handler)(); });
}

void TMainCommands::bind(Command command, std::function<void()> handler)
{
    // Passing this as the context object ends the connection when the commands object is
    // destroyed, even if the action is still there. The closure keeps its own copy of the handler.
    // The checked flag of triggered is dropped, so a handler of a check item has to ask the action
    // for its state. Connections add up: a second bind on one command would run both handlers, the
    // earlier one first.
    connect(m_actions[command], &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
}

QList<QAction *> TMainCommands::actions() const
{
    // Copies the pointers in index order, so position i in the result is the action of Command
    // value i.
    return QList<QAction *>(m_actions.begin(), m_actions.end());
}

void TMainCommands::run(const std::function<void()> &command)
{
    try {
        // An exception leaves the command where it was thrown. If saving fails inside
        // settleChanges, for example, clearList never reaches m_list.Clear() and the list stays.
        command();
    } catch (const TFileError &e) {
        // The Error prompt may be unset; then the command still ends here, but no box is shown.
        if (m_prompts.Error)
            m_prompts.Error(m_window, e.message());
    } catch (const std::exception &e) {
        // what() gives narrow characters, which are decoded with the local 8-bit encoding, whereas
        // TFileError above hands over its message directly. Exceptions of types outside these two
        // clauses pass on to the caller.
        if (m_prompts.Error)
            m_prompts.Error(m_window, QString::fromLocal8Bit(e.what()));
    }
    // A command whose work ended in a settle but not in the refresh (an
    // error on the way) still shows what the work left.
    if (m_recorded)
        m_refresh();
}
