// The main menu and the element table's context menu. Every entry is a named
// menu entry that shows one command (ActionBinding.h); separators and the
// Languages entries carry no translatable text.
#include "ActionBinding.h"
#include "MainForm.h"
#include "MenuMnemonics.h"

#include <QMenu>
#include <QMenuBar>

// Creates an entry of its own for a command instead of adding the command's action itself, so one
// command can appear in several menus under different names. The menu is the entry's parent and
// deletes it. The name is what the language files know the entry by, so renaming one loses its
// translation.
QAction *TMain::menuEntry(QMenu *menu, const char *name, QAction *command, const QString &caption)
{
    auto *entry = new QAction(caption, menu);
    entry->setObjectName(QString::fromLatin1(name));
    LinkMenuEntry(entry, command);
    menu->addAction(entry);
    Own(entry);
    return entry;
}

// Adds a menu under parent, or to the menu bar when parent is null. It returns the menu to be
// filled, while Own() gets the entry that opens it.
QMenu *TMain::subMenu(QMenu *parent, const char *name, const QString &caption)
{
    auto *menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    // The menu and the entry that opens it share the name; the entry is the
    // element the language files know.
    menu->setObjectName(QString::fromLatin1(name));
    QAction *entry = menu->menuAction();
    entry->setObjectName(QString::fromLatin1(name));
    // This entry opens a menu and shows no command, so it does not go through LinkMenuEntry() and
    // is marked here.
    entry->setProperty("menuEntry", true);
    Own(entry);
    return menu;
}

// Separators get a name but are not handed to Own(), since they have no caption to translate.
void TMain::separator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// Builds the menu bar and the context menu. The commands have to exist before this runs, and it
// has to run before startLocalization(), languageChanged() and showAdvancedMenu(), which use the
// menus stored here. Entries appear in the order they are added.
void TMain::createMenus()
{
    QMenu *file = subMenu(nullptr, "mniFile", QStringLiteral("File"));
    menuEntry(file, "mniClearList", command(TMainCommands::Clear));
    menuEntry(file, "mniAddFromFolder", command(TMainCommands::AddFromFolder));
    separator(file, "_N1");
    menuEntry(file, "mniOpenList", command(TMainCommands::OpenList));
    menuEntry(file, "mniSaveList", command(TMainCommands::SaveList));
    menuEntry(file, "mniSaveListAs", command(TMainCommands::SaveListAs));
    separator(file, "_N2");
    menuEntry(file, "mniStart", command(TMainCommands::Start));
    menuEntry(file, "mniGetElementsSize", command(TMainCommands::GetSize));
    menuEntry(file, "mniRefreshElements", command(TMainCommands::RefreshElements));
    separator(file, "_N3");
    menuEntry(file, "mniSaveAsHTML", command(TMainCommands::SaveResultAsHTML));
    menuEntry(file, "mniSaveAsText", command(TMainCommands::SaveResultAsText));
    // Offered only while the command can run (after a run).
    QAction *writeDisks = menuEntry(file, "mniWriteDisks", command(TMainCommands::WriteDisks));
    // enabledChanged reports later changes only, so the state at this moment is copied first;
    // otherwise the entry would stay enabled until the command next changed.
    writeDisks->setEnabled(command(TMainCommands::WriteDisks)->isEnabled());
    connect(command(TMainCommands::WriteDisks), &QAction::enabledChanged, writeDisks, &QAction::setEnabled);
    menuEntry(file, "mniArchiveNew", command(TMainCommands::ArchiveNew));
    separator(file, "_N4");
    menuEntry(file, "mniExit", command(TMainCommands::Exit));
    // Has to follow the other File entries: it looks for "mniOpenList" and moves its own entry in
    // front of the one after it, so it shows between opening and saving a list although it is
    // created last.
    createRecentListsMenu(file);

    QMenu *elements = subMenu(nullptr, "mniElements", QStringLiteral("Elements"));
    menuEntry(elements, "mniUndo", command(TMainCommands::Undo));
    menuEntry(elements, "mniRedo", command(TMainCommands::Redo));
    // The numbers tell separators apart and say nothing of their order; a new one takes a free
    // number rather than shifting the others.
    separator(elements, "_N16");
    menuEntry(elements, "mniSelectAll", command(TMainCommands::SelectAll));
    menuEntry(elements, "mniInvertSelection", command(TMainCommands::InvertSelection));
    menuEntry(elements, "mniClearSelection", command(TMainCommands::ClearSelection));
    separator(elements, "_N5");
    menuEntry(elements, "mniRemoveSelected", command(TMainCommands::RemoveSelected));
    separator(elements, "_N6");
    // Passes its own caption, as do a few entries below; the others leave that argument to its
    // default.
    menuEntry(elements, "mniResetDisksSets", command(TMainCommands::ResetDisksSets), QStringLiteral("Reset all disk sets"));
    menuEntry(elements, "mniRemoveMissing", command(TMainCommands::RemoveMissing));
    menuEntry(elements, "mniRemoveEmpty", command(TMainCommands::RemoveEmpty));
    separator(elements, "_N7");
    menuEntry(elements, "mniCheckCurrent", command(TMainCommands::CheckCurrent));
    menuEntry(elements, "mniCheckSelected", command(TMainCommands::CheckSelected));
    menuEntry(elements, "mniCheckAll", command(TMainCommands::CheckAll));
    separator(elements, "_N8");
    menuEntry(elements, "mniUncheckSelected", command(TMainCommands::UncheckSelected));
    menuEntry(elements, "mniUncheckWithDisk", command(TMainCommands::UncheckWithDisk), QStringLiteral("Uncheck with assigned disk"));
    menuEntry(elements, "mniUncheckAll", command(TMainCommands::UncheckAll));
    separator(elements, "_N9");
    menuEntry(elements, "mniGroupSelected", command(TMainCommands::GroupSelected));
    menuEntry(elements, "mniUngroupSelected", command(TMainCommands::UngroupSelected));
    menuEntry(elements, "mniAutosetDisk", command(TMainCommands::AutosetDisk), QStringLiteral("Autoset disk for selected"));

    QMenu *view = subMenu(nullptr, "mniView", QStringLiteral("View"));
    // Has the View menu as parent, so it opens from an entry there and not from the menu bar.
    QMenu *sort = subMenu(view, "mniSort", QStringLiteral("Sort"));
    menuEntry(sort, "mniSortByName", command(TMainCommands::SortByName));
    menuEntry(sort, "mniSortBySize", command(TMainCommands::SortBySize));
    menuEntry(sort, "mniSortByDisk", command(TMainCommands::SortByDisk));
    menuEntry(view, "mniShowRightPanel", command(TMainCommands::ShowRightPanel));
    menuEntry(view, "mniShowLeftPanel", command(TMainCommands::ShowLeftPanel));
    separator(view, "_N10");
    menuEntry(view, "mniResultInBrowser", command(TMainCommands::ResultInBrowser), QStringLiteral("Show result in external browser"));
    menuEntry(view, "mniRefreshResult", command(TMainCommands::RefreshResult));

    QMenu *tools = subMenu(nullptr, "mniTools", QStringLiteral("Tools"));
    createArchiveMenu(tools);
    // Left empty here; startLocalization() fills it and then reconnects every action in it as a
    // language choice, so no other kind of entry belongs in this menu.
    m_languagesMenu = subMenu(tools, "mniLanguages", QStringLiteral("Languages"));
    menuEntry(tools, "mniOptions", command(TMainCommands::Options));
    // Kept as a member because showAdvancedMenu() later toggles the entry that opens it.
    m_advancedMenu = subMenu(tools, "mniAdvanced", QStringLiteral("Advanced"));
    menuEntry(m_advancedMenu, "mniSaveLocalization", command(TMainCommands::SaveLocalization));
    // Hides the menu's entry in Tools; hiding the QMenu itself would only close the popup and
    // leave the entry in place.
    m_advancedMenu->menuAction()->setVisible(false); // until "Show advanced"

    QMenu *help = subMenu(nullptr, "mniHelp", QStringLiteral("Help"));
    menuEntry(help, "mniAbout", command(TMainCommands::About));

    // The element table's context menu; its entries share the keys of the
    // main menu's entries through their numbered names.
    m_contextMenu = new QMenu(this);
    // Made directly instead of through subMenu(), as no entry opens it. The window is its parent
    // and deletes it.
    m_contextMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The one command here that has no entry in the main menu.
    menuEntry(m_contextMenu, "mniExecute", command(TMainCommands::Execute));
    separator(m_contextMenu, "_N11");
    // The trailing 1 keeps the object name apart from the main menu's "mniCheckCurrent", while
    // both entries show the same command.
    menuEntry(m_contextMenu, "mniCheckCurrent1", command(TMainCommands::CheckCurrent));
    // The caption belongs to the entry, not the command, so it is given again here.
    menuEntry(m_contextMenu, "mniAutosetDisk1", command(TMainCommands::AutosetDisk), QStringLiteral("Autoset disk for selected"));
    separator(m_contextMenu, "_N12");
    menuEntry(m_contextMenu, "mniCheckSelected1", command(TMainCommands::CheckSelected));
    menuEntry(m_contextMenu, "mniCheckAll1", command(TMainCommands::CheckAll));
    separator(m_contextMenu, "_N13");
    menuEntry(m_contextMenu, "mniUncheckSelected1", command(TMainCommands::UncheckSelected));
    menuEntry(m_contextMenu, "mniUncheckAll1", command(TMainCommands::UncheckAll));
    separator(m_contextMenu, "_N14");
    menuEntry(m_contextMenu, "mniGroupSelected1", command(TMainCommands::GroupSelected));
    menuEntry(m_contextMenu, "MniUngroupSelected1", command(TMainCommands::UngroupSelected));
    separator(m_contextMenu, "_N15");
    menuEntry(m_contextMenu, "mniRemoveSelected1", command(TMainCommands::RemoveSelected));
    // Done last, when the entries above and their captions exist. The context menu is not part of
    // the menu bar and needs its own call. languageChanged() repeats both, because new captions
    // need new mnemonics.
    AssignMenuMnemonics(menuBar());
    AssignMenuMnemonics(m_contextMenu);
}
