/*
 * Keeps the settings' list of recent files and the submenu that shows it in step. Changes go to
 * the settings first, and rebuild then makes the entries anew from them. A chosen entry calls
 * choose, which drops a missing file or hands an existing one to the commands.
 */
#include "RecentListsMenu.h"

#include "MainCommands.h"
#include "MainPrompts.h"
#include "Settings.h"
#include "StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QAction>
#include <QMenu>

TRecentListsMenu::TRecentListsMenu(QMenu *menu, TMainCommands *commands, const TMainPrompts &prompts,
                                   TSettings &settings, QWidget *window)
    : QObject(menu), m_menu(menu), m_commands(commands), m_prompts(prompts), m_settings(settings),
      m_window(window)
{
    rebuild();
}

void TRecentListsMenu::note(const QString &fileName)
{
    if (fileName.isEmpty() || m_settings.RecentLists.value(0) == fileName)
        return;
    // Taken out before it is put first: noting C when the list is A, B, C gives C, A, B, with no
    // duplicate.
    m_settings.RecentLists.removeAll(fileName);
    m_settings.RecentLists.prepend(fileName);
    while (m_settings.RecentLists.size() > RecentListCount)
        m_settings.RecentLists.removeLast();
    rebuild();
}

void TRecentListsMenu::choose(const QString &fileName)
{
    m_commands->run([&] {
        if (!QFileInfo(fileName).isFile()) {
            m_settings.RecentLists.removeAll(fileName);
            rebuild();
            if (m_prompts.Error)
                m_prompts.Error(m_window, LocalText(QStringLiteral("RecentListMissing"),
                                                    {QDir::toNativeSeparators(fileName)}));
            return;
        }
        // When this returns false, the chosen file is not opened.
        if (m_commands->settleChanges())
            m_commands->openListFile(fileName);
    });
}

// The entries are file names, not texts of the language files: they carry no
// object name. "&1" to "&8" give them their keys.
void TRecentListsMenu::rebuild()
{
    // Later, not now: rebuild may run inside an entry's own signal.
    for (QAction *entry : m_menu->actions()) {
        m_menu->removeAction(entry);
        // The entry's connection holds the file name that choose still refers to after rebuild, so
        // it must outlive this call.
        entry->deleteLater();
    }
    for (int i = 0; i < m_settings.RecentLists.size(); ++i) {
        const QString fileName = m_settings.RecentLists.at(i);
        QString shown = QDir::toNativeSeparators(fileName);
        // Doubled so that the menu shows it: a single "&" in "R&D.txt" would be taken as a
        // mnemonic.
        shown.replace(u'&', QStringLiteral("&&"));
        QAction *entry = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(entry, &QAction::triggered, this, [this, fileName] { choose(fileName); });
    }
    m_menu->menuAction()->setEnabled(!m_settings.RecentLists.isEmpty());
}
