// The element table: a custom-painted grid over the element list. It holds no
// data of its own: every paint reads the list and the settings. What a click
// or a key does to the list goes through a list operation followed by
// listChanged(); what belongs to a command (sorting, opening, removing, the
// context menu, a disk number typed) is asked for by a signal.
//
// Row 0 is the header and stays at the top; row r >= 1 shows element r - 1.
// Scrolling is by whole rows (TopRow is the first element row shown under the
// header). Everything it does per paint, click or key is bounded by the rows
// on screen, so a long list costs only the list operations themselves.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>

class TElement;
class TElements;
struct TSettings;

class TMainGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Whether the keyboard-focus frame is drawn now.
    bool showsKeyboardFocus() const;
    // list and settings outlive the grid.
    TMainGrid(TElements &list, const TSettings &settings, QWidget *parent = nullptr);

    static constexpr int RowHeight = 16;
    static constexpr int ColumnCount = 3; // Element, Size, Disk

    // Rows including the header; Up keeps it at the element count plus one.
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int rows);
    // The cursor row. Setting it scrolls that row fully into view.
    int Row() const { return m_row; }
    void SetRow(int row);
    // The first element row shown under the header, 1 at the least; the
    // largest value is the one that shows the last row at the bottom.
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    // Element rows fully visible from TopRow on.
    int VisibleRowCount() const;
    // The height a row is painted with: an open group takes one extra line
    // per path; the header and rows without an element take RowHeight.
    int RowHeightOf(int row) const;

    int ColWidth(int col) const { return m_colWidths[col]; }
    // A width given to the Size column (here or by dragging its border) holds
    // from then on; until then the column widens to fit its widest number.
    void SetColWidth(int col, int width);

    // The cell rectangle in viewport coordinates, empty when the row is not
    // on screen.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; false below the last row shown.
    bool CellAt(const QPoint &pos, int &col, int &row) const;

    // What the Size cell of row shows: every digit when the column has room
    // for them, else the number cut from the left behind an ellipsis.
    QString SizeCellText(int row) const;
    // The row's tool tip: each path in full, the size in bytes, GB and GiB,
    // and why the row is grey or marked missing. Empty for the header.
    QString RowToolTip(int row) const;

    // Brings the scroll range up to date with the list (row heights change
    // when groups open or the list changes) and repaints the visible rows.
    // largestBytes: the largest element size, whose text is the Size
    // column's widest (the refresh counts it with the list's other figures).
    void Repaint(qint64 largestBytes);

    // Colours of the table.
    // The digit 0..9 of a key of the main keyboard's digit row, whatever
    // Shift or the keyboard layout make of it; -1 for any other key and for
    // the numeric keypad. platform is the name of the window-system plugin.
    static int MainKeyboardDigit(const QKeyEvent &event, const QString &platform);

    // Rows one wheel notch scrolls, as the last notch found it (a third of the
    // rows on screen, at least 1).
    int WheelStep() const { return m_wheelStep; }
    // True between a double-click and the press that completes it, which is
    // then ignored.
    bool IgnoresNextPress() const { return m_ignoreNextPress; }

    static const QColor HeaderColor, HeaderStripColor, SelectedColor, OddRowColor, EvenRowColor,
        SelectedFrameColor, GrayTextColor;
    // The Size cell of an element whose measuring could not read a folder.
    static const QColor UnreadableColor;

    // The tool tip of element row (1-based grid row): the first folder its
    // measuring could not read, as plain text; empty when all was read.
    QString ToolTipOfRow(int row) const;

signals:
    // The list (selection, cursor, check marks, open groups) was changed here.
    void listChanged();
    // A click on the header of column (0 name, 1 size, 2 disk).
    void sortRequested(int column);
    // Enter, or a plain double-click: open the current element.
    void executeRequested();
    // The Delete key.
    void removeRequested();
    // A right click on an element, after the cursor moved there.
    void contextMenuRequested(const QPoint &globalPos);
    // A digit of the main keyboard typed on the table.
    void digitTyped(int digit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Focus reached by the keyboard is framed (MainGridFocus.cpp).

private:
    // Painting (MainGridPaint.cpp).
    void adjustColumnWidths();
    void paintHeaderCell(QPainter &p, int col, const QRect &rect);
    void paintElementCell(QPainter &p, int col, int row, const QRect &rect, const TElement &e, qint64 roomLeft);
    void paintElementColumn(QPainter &p, const QRect &rect, const TElement &e);

    // Mouse and keys (MainGridInput.cpp).
    void headerPress(QMouseEvent *event, int col);
    void elementPress(QMouseEvent *event, int row);
    bool digitKey(QKeyEvent *event);
    // The header border under x whose drag resizes a column, or -1.
    int resizeBorderAt(const QPoint &pos) const;

    // Scrolling.
    int availableHeight() const; // viewport height under the header
    int maxTopRow() const;
    void updateScrollBar();
    void scrollToRow(int row);

    TElements &m_list;
    const TSettings &m_settings;
    int m_wheelStep = 1;
    bool m_ignoreNextPress = false;
    int m_rowCount = 1;
    int m_row = 0;
    int m_topRow = 1;
    int m_colWidths[ColumnCount] = {318, 77, 39};
    int m_wheelDelta = 0;  // wheel movement not yet a full notch
    int m_resizeCol = -1;  // column being resized by a header drag
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    QColor m_lineColor;    // the colour of the last frame line drawn
    bool m_syncingScrollBar = false;
    int m_sizeTextWidth = 0; // the widest size text, measured by Repaint
    bool m_sizeWidthChosen = false; // the Size column's width was given, by a drag or by SetColWidth
};
