// The element table's rows, columns and scrolling. Painting is in
// MainGridPaint.cpp, mouse and keys in MainGridInput.cpp.
#include "MainGrid.h"

#include "Elements.h"
#include "KeyboardFocusFrame.h"
#include "SizeFormat.h"

#include <QScrollBar>

const QColor TMainGrid::HeaderColor(0x88, 0xAA, 0xAA);
const QColor TMainGrid::HeaderStripColor(0x22, 0x33, 0x33);
const QColor TMainGrid::SelectedColor(0x77, 0xAA, 0xBB);
const QColor TMainGrid::OddRowColor(0xFF, 0xFF, 0xFF);
const QColor TMainGrid::EvenRowColor(0xE4, 0xED, 0xED);
const QColor TMainGrid::SelectedFrameColor(0x55, 0x66, 0x66);
const QColor TMainGrid::GrayTextColor(0x80, 0x80, 0x80);
const QColor TMainGrid::UnreadableColor(0xFF, 0xD8, 0x90);

TMainGrid::TMainGrid(TElements &list, const TSettings &settings, QWidget *parent)
    : QAbstractScrollArea(parent), m_list(list), m_settings(settings)
{
    setObjectName(QStringLiteral("MainGrid"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true); // the resize pointer over header borders
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
    verticalScrollBar()->setSingleStep(1);
    // Focus that Tab brought shows as a frame around the rows; a click shows
    // none: the current row's lines already say where the user is.
    TKeyboardFocusFrame::attach(this, TKeyboardFocusFrame::OwnPaint);
    updateScrollBar();
}

bool TMainGrid::showsKeyboardFocus() const
{
    return TKeyboardFocusFrame::isShown(this);
}

void TMainGrid::SetRowCount(int rows)
{
    m_rowCount = qMax(1, rows);
    // The cursor stays on an element row while there is one.
    m_row = qBound(qMin(1, m_rowCount - 1), m_row, m_rowCount - 1);
    updateScrollBar();
    viewport()->update();
}

void TMainGrid::SetRow(int row)
{
    if (row < 1 || row >= m_rowCount)
        return;
    m_row = row;
    scrollToRow(row);
}

void TMainGrid::SetTopRow(int row)
{
    const int top = qBound(1, row, maxTopRow());
    if (top == m_topRow)
        return;
    m_topRow = top;
    m_syncingScrollBar = true;
    verticalScrollBar()->setValue(top - 1);
    m_syncingScrollBar = false;
    viewport()->update();
}

int TMainGrid::RowHeightOf(int row) const
{
    if (row < 1)
        return RowHeight;
    const TElement *e = m_list.GetElement(row - 1);
    if (e && e->ItemCount() >= 2 && e->Expanded)
        return (e->ItemCount() + 1) * RowHeight;
    return RowHeight;
}

int TMainGrid::availableHeight() const
{
    return qMax(0, viewport()->height() - RowHeight);
}

int TMainGrid::VisibleRowCount() const
{
    const int room = availableHeight();
    int used = 0;
    int n = 0;
    for (int r = m_topRow; r < m_rowCount; ++r) {
        used += RowHeightOf(r);
        if (used > room)
            break;
        ++n;
    }
    return n;
}

// The top row that shows the last row at the bottom; found from the end, so
// it costs only the rows that fit on screen.
int TMainGrid::maxTopRow() const
{
    const int room = availableHeight();
    int used = 0;
    int top = m_rowCount - 1;
    for (int r = m_rowCount - 1; r >= 1; --r) {
        used += RowHeightOf(r);
        if (used > room)
            break;
        top = r;
    }
    return qMax(1, top);
}

void TMainGrid::updateScrollBar()
{
    const int maxTop = maxTopRow();
    m_syncingScrollBar = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, maxTop - 1);
    bar->setPageStep(qMax(1, VisibleRowCount()));
    if (m_topRow > maxTop)
        m_topRow = maxTop;
    bar->setValue(m_topRow - 1);
    m_syncingScrollBar = false;
}

void TMainGrid::scrollToRow(int row)
{
    if (row < m_topRow) {
        SetTopRow(row);
        return;
    }
    const int room = availableHeight();
    int used = 0;
    for (int r = m_topRow; r <= row && used <= room; ++r)
        used += RowHeightOf(r);
    if (used <= room)
        return; // already fully visible
    // The row becomes the last one fully shown, or the top one when it is
    // taller than the view.
    used = 0;
    int top = row;
    for (int r = row; r >= 1; --r) {
        used += RowHeightOf(r);
        if (used > room)
            break;
        top = r;
    }
    SetTopRow(top);
}

void TMainGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColumnCount)
        return;
    m_colWidths[col] = width;
    m_sizeWidthChosen = m_sizeWidthChosen || col == 1;
    viewport()->update();
}

QRect TMainGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= ColumnCount || row < 0 || row >= m_rowCount)
        return QRect();
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += m_colWidths[c];
    if (row == 0)
        return QRect(x, 0, m_colWidths[col], RowHeight);
    if (row < m_topRow)
        return QRect();
    int y = RowHeight;
    for (int r = m_topRow; r < row; ++r) {
        y += RowHeightOf(r);
        if (y >= viewport()->height())
            return QRect();
    }
    return QRect(x, y, m_colWidths[col], RowHeightOf(row));
}

bool TMainGrid::CellAt(const QPoint &pos, int &col, int &row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    col = -1;
    int x = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        x += m_colWidths[c];
        if (pos.x() < x) {
            col = c;
            break;
        }
    }
    if (col < 0)
        return false;
    if (pos.y() < RowHeight) {
        row = 0;
        return true;
    }
    int y = RowHeight;
    for (int r = m_topRow; r < m_rowCount && y < viewport()->height(); ++r) {
        y += RowHeightOf(r);
        if (pos.y() < y) {
            row = r;
            return true;
        }
    }
    return false;
}

void TMainGrid::Repaint(qint64 largestBytes)
{
    // The widest size text is the one with the most digits.
    m_sizeTextWidth = viewport()->fontMetrics().horizontalAdvance(FormatSizeBytes(qMax<qint64>(0, largestBytes), false));
    updateScrollBar();
    viewport()->update();
}

void TMainGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void TMainGrid::scrollContentsBy(int, int)
{
    if (m_syncingScrollBar)
        return;
    m_topRow = verticalScrollBar()->value() + 1;
    viewport()->update();
}
