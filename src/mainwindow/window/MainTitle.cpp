// The window title follows the list: "name.txt* - Tessapart" for a changed
// list file, the window's own title alone for a new, unchanged list.
#include "MainForm.h"

#include <QEvent>
#include <QFileInfo>

void TMain::updateTitle()
{
    if (m_baseTitle.isEmpty())
        m_baseTitle = windowTitle();
    const QString name = m_commands->listFileName();
    const bool modified = m_commands->listModified();
    QString title = m_baseTitle;
    if (!name.isEmpty())
        title = QFileInfo(name).fileName() + QStringLiteral("[*] - ") + m_baseTitle;
    else if (modified)
        title = m_baseTitle + QStringLiteral("[*]");
    m_settingTitle = true;
    setWindowTitle(title);
    setWindowModified(modified);
    m_settingTitle = false;
}

// A title set by anyone else (the language files) is the window's own title.
void TMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && !m_settingTitle) {
        m_baseTitle = windowTitle();
        if (m_commands)
            updateTitle();
    }
    QMainWindow::changeEvent(event);
}
