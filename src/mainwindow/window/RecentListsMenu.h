// File > "Recent lists": the list files opened or saved last, newest first,
// at most RecentListCount, kept in the settings' RecentLists (settings.ini writes
// them at exit). Choosing an entry opens that list as "Open elements list..."
// does, after asking to save a changed list; an entry whose file is gone is
// removed from the menu and a message names the file.
#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QWidget;
class TMainCommands;
struct TMainPrompts;
struct TSettings;

class TRecentListsMenu : public QObject {
    Q_OBJECT
public:
    // menu: the submenu the entries go in; it is disabled while it has none.
    // Everything given outlives this object.
    TRecentListsMenu(QMenu *menu, TMainCommands *commands, const TMainPrompts &prompts, TSettings &settings,
                     QWidget *window);

    // Puts fileName first (once); the oldest beyond RecentListCount drops out.
    void note(const QString &fileName);
    // What an entry does when chosen.
    void choose(const QString &fileName);
    // Shows the entries of the settings' RecentLists as they are now.
    void rebuild();

private:

    QMenu *m_menu;
    TMainCommands *m_commands;
    const TMainPrompts &m_prompts;
    TSettings &m_settings;
    QWidget *m_window;
};
