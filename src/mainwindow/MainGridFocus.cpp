// The table shows that it holds the keyboard focus when Tab or Shift+Tab
// brought it there: a frame in the highlight colour around the rows. A click
// or the program giving it focus shows no frame; the current row's lines
// already say where the user is.
#include "MainGrid.h"

#include <QFocusEvent>

void TMainGrid::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TMainGrid::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
