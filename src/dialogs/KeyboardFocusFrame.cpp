#include "KeyboardFocusFrame.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

TKeyboardFocusFrame::TKeyboardFocusFrame(QWidget *control) : QObject(control), m_control(control)
{
    setObjectName(QStringLiteral("KeyboardFocusFrame"));
}

void TKeyboardFocusFrame::attach(QWidget *control)
{
    control->installEventFilter(new TKeyboardFocusFrame(control));
}

bool TKeyboardFocusFrame::isShown(const QWidget *control)
{
    const auto *frame = control->findChild<const TKeyboardFocusFrame *>(QStringLiteral("KeyboardFocusFrame"),
                                                                        Qt::FindDirectChildrenOnly);
    return frame && frame->m_keyboard && control->hasFocus();
}

bool TKeyboardFocusFrame::broughtByKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

void TKeyboardFocusFrame::paint(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    painter.save();
    painter.setClipping(false);
    painter.setPen(QPen(palette.color(QPalette::Highlight), Width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
    painter.restore();
}

bool TKeyboardFocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        m_keyboard = broughtByKeyboard(static_cast<QFocusEvent *>(event)->reason());
        m_control->update();
        return false;
    case QEvent::FocusOut:
        m_keyboard = false;
        m_control->update();
        return false;
    case QEvent::Paint: {
        if (!m_keyboard || !m_control->hasFocus())
            return false;
        // The control paints itself first (past the filters: this is the
        // delivery), then the frame goes over it.
        static_cast<QObject *>(m_control)->event(event);
        QPainter painter(m_control);
        paint(painter, m_control->rect(), m_control->palette());
        return true;
    }
    default:
        return false;
    }
}
