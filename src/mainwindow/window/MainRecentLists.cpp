// File > "Recent lists" in the window's menu.
#include "MainForm.h"

#include "RecentListsMenu.h"

#include <QMenu>

void TMain::createRecentListsMenu(QMenu *file)
{
    QMenu *menu = subMenu(file, "mniRecentLists", QStringLiteral("Recent lists"));
    // Created last among the File entries, so that the language files keep
    // their order; shown after "Open elements list...".
    const QList<QAction *> entries = file->actions();
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        if (entries.at(i)->objectName() == QLatin1String("mniOpenList")) {
            file->insertAction(entries.at(i + 1), menu->menuAction());
            break;
        }
    }
    m_recentLists = new TRecentListsMenu(menu, m_commands, Prompts, m_settings, this);
}
