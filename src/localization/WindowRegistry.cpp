// The application's window list that language files walk: registration order
// at first, then the most recently activated window in front.
#include "LocalizedWindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<QPointer<QWidget>> &windows()
{
    static std::vector<QPointer<QWidget>> list;
    return list;
}

void dropDestroyed()
{
    auto &list = windows();
    std::erase_if(list, [](const QPointer<QWidget> &w) { return w.isNull(); });
}

void moveToFront(QWidget *window)
{
    auto &list = windows();
    const auto it = std::find(list.begin(), list.end(), window);
    if (it != list.end())
        std::rotate(list.begin(), it, it + 1);
}

class ActivationWatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType())
            moveToFront(static_cast<QWidget *>(watched));
        return false;
    }
};

// One watcher serves every window. It is not parented, so it outlives any
// window it watches; removing a destroyed window's filter is Qt's business.
ActivationWatcher *watcher()
{
    static auto *w = new ActivationWatcher;
    return w;
}

} // namespace

void RegisterLocalizedWindow(QWidget *window)
{
    if (!window)
        return;
    dropDestroyed();
    auto &list = windows();
    if (std::find(list.begin(), list.end(), window) != list.end())
        return;
    list.emplace_back(window);
    window->installEventFilter(watcher());
}

QList<QWidget *> LocalizedWindows()
{
    dropDestroyed();
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : windows())
        out << w.data();
    return out;
}
