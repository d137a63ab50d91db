/*
 * Marks a control whose focus came by Tab or Shift+Tab. attach() gives the control a keeper that
 * filters its events: focus events set or clear the keeper's flag and ask for a repaint, and the
 * paint event reads that flag through isShown(). With OwnPaint the keeper only tracks the flag and
 * leaves the drawing to the control.
 */
#include "KeyboardFocusFrame.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {
// The class has no Q_OBJECT, so findChild() cannot tell it from other QObjects by type: this name
// alone picks out the keeper.
const QString KeeperName = QStringLiteral("KeyboardFocusFrame");
}

TKeyboardFocusFrame::TKeyboardFocusFrame(QWidget *control, Painting painting)
    : QObject(control), m_control(control), m_painting(painting)
{
    setObjectName(KeeperName);
}

void TKeyboardFocusFrame::attach(QWidget *control, Painting painting)
{
    control->installEventFilter(new TKeyboardFocusFrame(control, painting));
}

bool TKeyboardFocusFrame::isShown(const QWidget *control)
{
    const auto *keeper = control->findChild<const TKeyboardFocusFrame *>(KeeperName, Qt::FindDirectChildrenOnly);
    return keeper && keeper->m_keyboard && control->hasFocus();
}

void TKeyboardFocusFrame::paint(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    painter.save();
    painter.setClipping(false);
    painter.setPen(QPen(palette.color(QPalette::Highlight), Width));
    painter.setBrush(Qt::NoBrush);
    // The 2 pixel pen is centred on the line, so a rect 100 wide is stroked from 0 to 2 and from
    // 98 to 100, just inside its edges.
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
    painter.restore();
}

void TKeyboardFocusFrame::repaint()
{
    m_control->update();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(m_control))
        area->viewport()->update();
}

bool TKeyboardFocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        repaint();
        return false;
    }
    case QEvent::FocusOut:
        m_keyboard = false;
        repaint();
        return false;
    case QEvent::Paint: {
        if (m_painting == OwnPaint || !isShown(m_control))
            return false;
        // The control paints itself first (past the filters: this is the
        // delivery), then the frame goes over it.
        static_cast<QObject *>(m_control)->event(event);
        // Opened only after the control has finished its own painting, as a widget takes one
        // active painter at a time. Returning true then stops a second delivery.
        QPainter painter(m_control);
        paint(painter, m_control->rect(), m_control->palette());
        return true;
    }
    default:
        return false;
    }
}
