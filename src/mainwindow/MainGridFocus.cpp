// The table shows that it holds the keyboard focus when Tab or Shift+Tab
// brought it there: the program's keyboard focus frame around the rows. A
// click or the program giving it focus shows no frame; the current row's
// lines already say where the user is.
#include "MainGrid.h"

#include "KeyboardFocusFrame.h"

#include <QFocusEvent>

void TMainGrid::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = TKeyboardFocusFrame::broughtByKeyboard(event->reason());
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TMainGrid::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
