// Mouse, keys and wheel of the element table. Every change goes through an
// operation of the element list (or a command) and ends with Up.
#include "MainGrid.h"

#include "DiskAssignment.h"
#include "Elements.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int CheckBoxRight = 16;      // x < 16: the check box
constexpr int ToggleLeft = 34;         // 34 < x < 46: a group's open/close box
constexpr int ToggleRight = 46;
constexpr int BorderGrip = 2;          // pixels either side of a header border
constexpr int WheelNotch = 120;

bool ctrlHeld(const QInputEvent *e) { return e->modifiers() & Qt::ControlModifier; }
bool shiftHeld(const QInputEvent *e) { return e->modifiers() & Qt::ShiftModifier; }

} // namespace

int TMainGrid::resizeBorderAt(const QPoint &pos) const
{
    if (pos.y() < 0 || pos.y() >= RowHeight)
        return -1;
    // The border left of the Size or Disk column; the column right of it is
    // resized, so that the Element column gives or takes the difference.
    int x = 0;
    for (int col = 1; col < ColumnCount; ++col) {
        x += m_colWidths[col - 1];
        if (qAbs(pos.x() - x) <= BorderGrip)
            return col;
    }
    return -1;
}

void TMainGrid::mousePressEvent(QMouseEvent *event)
{
    // The press that completes a double-click arrives after it.
    if (m_ignoreNextPress) {
        m_ignoreNextPress = false;
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::RightButton) {
        const int border = resizeBorderAt(pos);
        if (border >= 0) {
            m_resizeCol = border;
            m_resizeStartX = pos.x();
            m_resizeStartWidth = m_colWidths[border];
            return;
        }
    }
    int col, row;
    if (!CellAt(pos, col, row))
        return;
    if (row == 0)
        headerPress(event, col);
    else
        elementPress(event, row);
}

void TMainGrid::headerPress(QMouseEvent *event, int col)
{
    if (event->button() == Qt::RightButton)
        return;
    emit sortRequested(col);
}

void TMainGrid::elementPress(QMouseEvent *event, int row)
{
    TElements &list = m_list;
    const int index = row - 1;
    TElement *e = list.GetElement(index);
    if (!e)
        return;
    if (event->button() == Qt::RightButton) {
        if (!e->IsSelected)
            list.SelectNone();
        list.SetCurrent(index);
        emit listChanged();
        emit contextMenuRequested(viewport()->mapToGlobal(event->position().toPoint()));
        return;
    }
    const int x = int(event->position().x());
    if (x < CheckBoxRight)
        list.ToggleCheck(index, true);
    else if (e->ItemCount() >= 2 && x > ToggleLeft && x < ToggleRight)
        e->Expanded = !e->Expanded;
    else
        list.ClickSelect(index, ctrlHeld(event), shiftHeld(event));
    emit listChanged();
}

void TMainGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizeCol >= 0 && (event->buttons() & Qt::LeftButton)) {
        m_colWidths[m_resizeCol] = qMax(0, m_resizeStartWidth - (pos.x() - m_resizeStartX));
        m_sizeWidthChosen = m_sizeWidthChosen || m_resizeCol == 1;
        viewport()->update();
        return;
    }
    if (resizeBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void TMainGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_resizeCol = -1;
}

void TMainGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        TElements &list = m_list;
        bool done = true;
        if (ctrlHeld(event) || shiftHeld(event)) {
            // Select the elements that share the current one's disk (Ctrl)
            // or check state (Shift).
            done = ctrlHeld(event) ? DiskAssignment::selectByDisk(list) : DiskAssignment::selectByCheckMark(list);
        } else {
            emit executeRequested();
        }
        if (done) {
            m_ignoreNextPress = true;
            emit listChanged();
        }
    }
    // The toolkit delivers the second press of a double-click as this event
    // alone; handing it on as a press keeps the order the table's rules assume.
    mousePressEvent(event);
}

int TMainGrid::MainKeyboardDigit(const QKeyEvent &event, const QString &platform)
{
    if (event.modifiers() & Qt::KeypadModifier)
        return -1;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    // Shift+1 arrives as "!" (and some layouts give symbols without Shift).
    // X11 and Wayland report the key itself as its keyboard code: the digit
    // row is 10 ("1") to 19 ("0") on every layout.
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        const quint32 code = event.nativeScanCode();
        if (code >= 10 && code <= 19)
            return int(code - 9) % 10;
    }
    return -1;
}

// A digit of the main keyboard starts a disk number in the Assistant's
// "Set to:" field; Enter there assigns it and returns to the table.
bool TMainGrid::digitKey(QKeyEvent *event)
{
    const int digit = MainKeyboardDigit(*event, QGuiApplication::platformName());
    if (digit < 0)
        return false;
    emit digitTyped(digit);
    return true;
}

void TMainGrid::keyPressEvent(QKeyEvent *event)
{
    const bool digit = digitKey(event);
    TElements &list = m_list;
    const bool shift = shiftHeld(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit executeRequested();
        break;
    case Qt::Key_Escape:
        list.SelectNone();
        emit listChanged();
        break;
    case Qt::Key_Space:
        if (TElement *current = list.GetCurrent())
            current->IsSelected = !current->IsSelected;
        emit listChanged();
        break;
    case Qt::Key_Down:
        list.MoveNext(shift);
        emit listChanged();
        break;
    case Qt::Key_Up:
        list.MovePrior(shift);
        emit listChanged();
        break;
    case Qt::Key_Home:
        list.MoveFirst(shift);
        emit listChanged();
        break;
    case Qt::Key_End:
        list.MoveLast(shift);
        emit listChanged();
        break;
    case Qt::Key_Delete:
        emit removeRequested();
        break;
    case Qt::Key_PageUp:
        SetTopRow(m_topRow - qMax(1, VisibleRowCount()));
        break;
    case Qt::Key_PageDown:
        SetTopRow(m_topRow + qMax(1, VisibleRowCount()));
        break;
    default:
        if (!digit) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    }
    event->accept();
}

void TMainGrid::wheelEvent(QWheelEvent *event)
{
    // Handled here, so the view scrolls without moving the cursor.
    event->accept();
    m_wheelDelta += event->angleDelta().y();
    while (qAbs(m_wheelDelta) >= WheelNotch) {
        const bool down = m_wheelDelta < 0;
        m_wheelDelta += down ? WheelNotch : -WheelNotch;
        m_wheelStep = qMax(1, VisibleRowCount() / 3);
        if (down) {
            if (m_topRow != m_rowCount)
                SetTopRow(qMin(m_topRow + m_wheelStep, maxTopRow()));
        } else if (m_topRow != 1) {
            SetTopRow(qMax(m_topRow - m_wheelStep, 1));
        }
    }
}

void TMainGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The context menu is opened by the right-button press itself.
    event->accept();
}
