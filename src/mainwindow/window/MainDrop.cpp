// Files and folders dropped on the window join the list.
#include "MainForm.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files among the dropped URLs, in their order; web links and
// other non-file URLs are left out.
QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        QString path = QDir::toNativeSeparators(url.toLocalFile());
        // A file manager may send a folder with a trailing separator, which
        // would name no entry; the root itself keeps its separator.
        if (path.size() > 1 && path.endsWith(QDir::separator()) && !QDir(path).isRoot())
            path.chop(1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

} // namespace

void TMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!busy() && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty() || busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addPaths(paths);
}

void TMain::addPaths(const QStringList &paths)
{
    m_commands->run([this, &paths] { m_commands->addPaths(paths); });
}

void TMain::openListFile(const QString &fileName)
{
    m_commands->run([this, &fileName] { m_commands->openListFile(fileName); });
}
