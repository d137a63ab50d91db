/*
 * An event filter runs the given function on the widget's Resize events, then lets every event
 * through to the widget.
 */
#include "ResizeHook.h"

#include <QEvent>
#include <QWidget>

TResizeHook::TResizeHook(QWidget *widget, std::function<void()> onResize)
    : QObject(widget), m_onResize(std::move(onResize))
{
    widget->installEventFilter(this);
}

bool TResizeHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        m_onResize();
    return false;
}
