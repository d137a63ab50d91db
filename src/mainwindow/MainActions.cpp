// The commands of the main window: one QAction each, named, with its caption
// and shortcut. Menus, the context menu, the toolbar and the buttons only show
// them (MainMenus.cpp, MainToolBar.cpp).
#include "MainForm.h"

#include <QAction>

// Creates one command and ties it to a member function of the window. The window is the action's
// parent, so Qt deletes the action with it. An empty shortcut leaves the command reachable only
// through the entries and buttons that show it.
QAction *TMain::NewAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                          void (TMain::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action); // shortcuts work anywhere in the window
    // The checked flag that triggered carries is dropped, so a handler that needs the check state
    // must ask the action. RunCommand turns an exception from the handler into an error box;
    // without it the exception would travel into Qt's event loop.
    connect(action, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    // Own is called once per action, so the order of the NewAction calls below is the order in
    // which it receives the actions. Reordering them for looks therefore changes more than looks.
    Own(action);
    return action;
}

// Has to run before the panels and tabs are built: CreateAssistantTab, for one, passes actSetDisk
// and actAutosetDisk to LinkButton.
void TMain::CreateActions()
{
    const auto key = [](const char *k) { return QKeySequence(QString::fromLatin1(k)); };
    actClear = NewAction("actClear", "Clear elements list", key("Ctrl+N"), &TMain::actClearExecute);
    actAddFromFolder = NewAction("actAddFromFolder", "Add elements from folder...", key("F2"), &TMain::actAddFromFolderExecute);
    actOpenList = NewAction("actOpenList", "Open elements list...", key("Ctrl+O"), &TMain::actOpenListExecute);
    actSaveList = NewAction("actSaveList", "Save elements list", key("Ctrl+S"), &TMain::actSaveListExecute);
    actSaveListAs = NewAction("actSaveListAs", "Save elements list as...", key("Ctrl+Shift+S"), &TMain::actSaveListAsExecute);
    actStart = NewAction("actStart", "Start collating", key("F9"), &TMain::actStartExecute);
    actGetSize = NewAction("actGetSize", "Get elements size", key("F3"), &TMain::actGetSizeExecute);
    actRefreshElements = NewAction("actRefreshElements", "Refresh elements", key("F5"), &TMain::actRefreshElementsExecute);
    actSaveResultAsHTML = NewAction("actSaveResultAsHTML", "Save result as HTML...", {}, &TMain::actSaveResultAsHTMLExecute);
    actSaveResultAsText = NewAction("actSaveResultAsText", "Save result as text...", {}, &TMain::actSaveResultAsTextExecute);
    // The handler calls close(), so leaving this way passes through closeEvent just as the
    // window's close button does.
    actExit = NewAction("actExit", "Exit", key("Alt+X"), &TMain::actExitExecute);
    actSelectAll = NewAction("actSelectAll", "Select all", key("Ctrl+A"), &TMain::actSelectAllExecute);
    actInvertSelection = NewAction("actInvertSelection", "Invert selection", key("Ctrl+I"), &TMain::actInvertSelectionExecute);
    actClearSelection = NewAction("actClearSelection", "Clear selection", key("Ctrl+R"), &TMain::actClearSelectionExecute);
    actRemoveSelected = NewAction("actRemoveSelected", "Remove selected", key("Ctrl+D"), &TMain::actRemoveSelectedExecute);
    // Only the modifiers separate three commands on the R key: Ctrl+R clears the selection,
    // Shift+R unchecks all and Ctrl+Shift+R resets the disks. Keep each sequence unique, since Qt
    // triggers neither of two enabled actions whose shortcuts clash in the same window.
    actResetDisksSets = NewAction("actResetDisksSets", "Reset all assigned disks", key("Ctrl+Shift+R"), &TMain::actResetDisksSetsExecute);
    actRemoveMissing = NewAction("actRemoveMissing", "Remove missing elements", {}, &TMain::actRemoveMissingExecute);
    actRemoveEmpty = NewAction("actRemoveEmpty", "Remove empty elements", {}, &TMain::actRemoveEmptyExecute);
    actCheckCurrent = NewAction("actCheckCurrent", "Check/Uncheck current", key("Shift+C"), &TMain::actCheckCurrentExecute);
    actCheckSelected = NewAction("actCheckSelected", "Check selected", key("Shift+S"), &TMain::actCheckSelectedExecute);
    actCheckAll = NewAction("actCheckAll", "Check all", key("Shift+A"), &TMain::actCheckAllExecute);
    actUncheckSelected = NewAction("actUncheckSelected", "Uncheck selected", key("Shift+U"), &TMain::actUncheckSelectedExecute);
    actUncheckWithDisk = NewAction("actUncheckWithDisk", "Uncheck elements with assigned disk", key("Ctrl+Shift+U"), &TMain::actUncheckWithDiskExecute);
    actUncheckAll = NewAction("actUncheckAll", "Uncheck all", key("Shift+R"), &TMain::actUncheckAllExecute);
    actGroupSelected = NewAction("actGroupSelected", "Group selected", key("Ctrl+G"), &TMain::actGroupSelectedExecute);
    actUngroupSelected = NewAction("actUngroupSelected", "Ungroup selected", key("Ctrl+U"), &TMain::actUngroupSelectedExecute);
    actAutosetDisk = NewAction("actAutosetDisk", "Autoset", key("Shift+Space"), &TMain::actAutosetDiskExecute);
    actSortByName = NewAction("actSortByName", "Sort by name", key("Ctrl+1"), &TMain::actSortByNameExecute);
    // Size starts in the other direction from name and disk: the first Ctrl+2 sorts by smSizeDesc
    // and the next by smSizeAsc, while Ctrl+1 and Ctrl+3 begin ascending.
    actSortBySize = NewAction("actSortBySize", "Sort by size", key("Ctrl+2"), &TMain::actSortBySizeExecute);
    actSortByDisk = NewAction("actSortByDisk", "Sort by disk", key("Ctrl+3"), &TMain::actSortByDiskExecute);
    actShowRightPanel = NewAction("actShowRightPanel", "Show settings and result", {}, &TMain::actShowRightPanelExecute);
    actShowLeftPanel = NewAction("actShowLeftPanel", "Show table", {}, &TMain::actShowLeftPanelExecute);
    actResultInBrowser = NewAction("actResultInBrowser", "Show result in browser...", key("F12"), &TMain::actResultInBrowserExecute);
    actRefreshResult = NewAction("actRefreshResult", "Refresh result", key("Shift+F5"), &TMain::actRefreshResultExecute);
    actOptions = NewAction("actOptions", "Options...", {}, &TMain::actOptionsExecute);
    actSaveLocalization = NewAction("actSaveLocalization", "Save localization", {}, &TMain::actSaveLocalizationExecute);
    actShowAdvanced = NewAction("actShowAdvanced", "Show advanced", key("Ctrl+F12"), &TMain::actShowAdvancedExecute);
    actAbout = NewAction("actAbout", "About...", {}, &TMain::actAboutExecute);
    // Does nothing unless the current element holds exactly one item.
    actExecute = NewAction("actExecute", "Execute", {}, &TMain::actExecuteExecute);
    // Takes its number from edtSetDisk. Return in that field clicks btnSetDisk, which runs this
    // command, so it needs no shortcut of its own.
    actSetDisk = NewAction("actSetDisk", "Set to:", {}, &TMain::actSetDiskExecute);
    actUnlimDisks = NewAction("actUnlimDisks", "Unlimited", {}, &TMain::actUnlimDisksExecute);

    // Check items; a trigger flips them before the handler runs.
    for (QAction *a : {actShowRightPanel, actShowLeftPanel, actUnlimDisks}) {
        // The handlers do not run here although they are already connected: setChecked emits
        // toggled, not triggered. The check on actUnlimDisks is only a starting value, as
        // FormCreate replaces it with Settings.UnlimitedDisks.
        a->setCheckable(true);
        a->setChecked(true);
    }
}
