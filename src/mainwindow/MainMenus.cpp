// The main menu and the element table's context menu. Every entry is a named
// menu entry that shows one command (ActionBinding.h); separators and the
// Languages entries carry no translatable text.
#include "ActionBinding.h"
#include "MainForm.h"

#include <QMenu>
#include <QMenuBar>

// Makes a separate action for each place a command is offered, because one command can stand in
// two menus under different names: actCheckCurrent is behind both mniCheckCurrent and
// mniCheckCurrent1. The menu is the entry's parent and deletes it. Without a caption the entry
// starts with empty text before it is linked to its command.
QAction *TMain::MenuEntry(QMenu *menu, const char *name, QAction *command, const QString &caption)
{
    auto *entry = new QAction(caption, menu);
    entry->setObjectName(QString::fromLatin1(name));
    LinkMenuEntry(entry, command);
    menu->addAction(entry);
    // Adds the entry to the window's element order, so the order of the calls in CreateMenus is
    // also the order of the entries there.
    Own(entry);
    return entry;
}

// A null parent puts the menu on the menu bar, any other parent nests it. The result is owned by
// that bar or parent, so callers only fill it.
QMenu *TMain::SubMenu(QMenu *parent, const char *name, const QString &caption)
{
    auto *menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    // The title of a menu is shown by its action, so the action, not the QMenu, gets the name and
    // joins the element order. Searching for a QMenu called mniFile would find nothing.
    QAction *entry = menu->menuAction();
    entry->setObjectName(QString::fromLatin1(name));
    // Set by hand because a submenu stands for no command and so never passes through
    // LinkMenuEntry.
    entry->setProperty("menuEntry", true);
    Own(entry);
    return menu;
}

void TMain::Separator(QMenu *menu, const char *name)
{
    // The separator gets a name but is not passed to Own, so it stays out of the element order.
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// Needs the commands to exist already: their pointers have no initial value in the class, so
// CreateActions has to run first. Moving a line here changes both what the user sees and the
// element order, in which a submenu comes before its own entries: mniFile, mniClearList,
// mniAddFromFolder and so on.
void TMain::CreateMenus()
{
    QMenu *file = SubMenu(nullptr, "mniFile", QStringLiteral("File"));
    MenuEntry(file, "mniClearList", actClear);
    MenuEntry(file, "mniAddFromFolder", actAddFromFolder);
    Separator(file, "_N1");
    MenuEntry(file, "mniOpenList", actOpenList);
    MenuEntry(file, "mniSaveList", actSaveList);
    MenuEntry(file, "mniSaveListAs", actSaveListAs);
    Separator(file, "_N2");
    MenuEntry(file, "mniStart", actStart);
    MenuEntry(file, "mniGetElementsSize", actGetSize);
    MenuEntry(file, "mniRefreshElements", actRefreshElements);
    Separator(file, "_N3");
    MenuEntry(file, "mniSaveAsHTML", actSaveResultAsHTML);
    MenuEntry(file, "mniSaveAsText", actSaveResultAsText);
    Separator(file, "_N4");
    MenuEntry(file, "mniExit", actExit);

    QMenu *elements = SubMenu(nullptr, "mniElements", QStringLiteral("Elements"));
    MenuEntry(elements, "mniSelectAll", actSelectAll);
    MenuEntry(elements, "mniInvertSelection", actInvertSelection);
    MenuEntry(elements, "mniClearSelection", actClearSelection);
    Separator(elements, "_N5");
    MenuEntry(elements, "mniRemoveSelected", actRemoveSelected);
    Separator(elements, "_N6");
    MenuEntry(elements, "mniResetDisksSets", actResetDisksSets, QStringLiteral("Reset all disk sets"));
    MenuEntry(elements, "mniRemoveMissing", actRemoveMissing);
    MenuEntry(elements, "mniRemoveEmpty", actRemoveEmpty);
    Separator(elements, "_N7");
    MenuEntry(elements, "mniCheckCurrent", actCheckCurrent);
    MenuEntry(elements, "mniCheckSelected", actCheckSelected);
    MenuEntry(elements, "mniCheckAll", actCheckAll);
    Separator(elements, "_N8");
    MenuEntry(elements, "mniUncheckSelected", actUncheckSelected);
    MenuEntry(elements, "mniUncheckWithDisk", actUncheckWithDisk, QStringLiteral("Uncheck with assigned disk"));
    MenuEntry(elements, "mniUncheckAll", actUncheckAll);
    Separator(elements, "_N9");
    MenuEntry(elements, "mniGroupSelected", actGroupSelected);
    MenuEntry(elements, "mniUngroupSelected", actUngroupSelected);
    MenuEntry(elements, "mniAutosetDisk", actAutosetDisk, QStringLiteral("Autoset disk for selected"));

    QMenu *view = SubMenu(nullptr, "mniView", QStringLiteral("View"));
    // Created before the panel entries are added, which places Sort at the top of View.
    QMenu *sort = SubMenu(view, "mniSort", QStringLiteral("Sort"));
    MenuEntry(sort, "mniSortByName", actSortByName);
    MenuEntry(sort, "mniSortBySize", actSortBySize);
    MenuEntry(sort, "mniSortByDisk", actSortByDisk);
    MenuEntry(view, "mniShowRightPanel", actShowRightPanel);
    MenuEntry(view, "mniShowLeftPanel", actShowLeftPanel);
    Separator(view, "_N10");
    MenuEntry(view, "mniResultInBrowser", actResultInBrowser, QStringLiteral("Show result in external browser"));
    MenuEntry(view, "mniRefreshResult", actRefreshResult);

    QMenu *tools = SubMenu(nullptr, "mniTools", QStringLiteral("Tools"));
    // Kept in a member because it gets no entries here; whatever fills it later needs the pointer.
    mniLanguages = SubMenu(tools, "mniLanguages", QStringLiteral("Languages"));
    MenuEntry(tools, "mniOptions", actOptions);
    mniAdvanced = SubMenu(tools, "mniAdvanced", QStringLiteral("Advanced"));
    MenuEntry(mniAdvanced, "mniSaveLocalization", actSaveLocalization);
    // Hides the title in Tools through the menu's action, since the visibility of a QMenu itself
    // only says whether it is popped up. The entry inside is already built and registered, so
    // showing the submenu later takes no more than making this action visible.
    mniAdvanced->menuAction()->setVisible(false); // until "Show advanced"

    QMenu *help = SubMenu(nullptr, "mniHelp", QStringLiteral("Help"));
    MenuEntry(help, "mniAbout", actAbout);

    // The element table's context menu; its entries share the keys of the
    // main menu's entries through their numbered names.
    PopupMenu = new QMenu(this);
    // Built without SubMenu, as it hangs on no bar or parent menu and shows no title. Here the
    // QMenu itself carries the name, and it is not added to the element order, although its
    // entries are.
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    MenuEntry(PopupMenu, "mniExecute", actExecute);
    Separator(PopupMenu, "_N11");
    MenuEntry(PopupMenu, "mniCheckCurrent1", actCheckCurrent);
    MenuEntry(PopupMenu, "mniAutosetDisk1", actAutosetDisk, QStringLiteral("Autoset disk for selected"));
    Separator(PopupMenu, "_N12");
    MenuEntry(PopupMenu, "mniCheckSelected1", actCheckSelected);
    MenuEntry(PopupMenu, "mniCheckAll1", actCheckAll);
    Separator(PopupMenu, "_N13");
    MenuEntry(PopupMenu, "mniUncheckSelected1", actUncheckSelected);
    MenuEntry(PopupMenu, "mniUncheckAll1", actUncheckAll);
    Separator(PopupMenu, "_N14");
    MenuEntry(PopupMenu, "mniGroupSelected1", actGroupSelected);
    // Object names are case-sensitive and this one starts with a capital M, unlike its neighbours,
    // so a lookup has to use exactly this spelling.
    MenuEntry(PopupMenu, "MniUngroupSelected1", actUngroupSelected);
    Separator(PopupMenu, "_N15");
    MenuEntry(PopupMenu, "mniRemoveSelected1", actRemoveSelected);
}
