// The Assistant tab's list of disks: one framed row per disk of the disk
// table, coloured by its filling and labelled "[n] p% (size)". The grid has a
// single column that always spans its width and rows 20 pixels high; it
// scrolls by whole rows when they do not fit. Painting reads the element
// list's disk table as the last refresh left it.
#pragma once

#include <QAbstractScrollArea>

class QPainter;
class TElements;

class TDiskGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int RowHeight = 20;

    // list outlives the grid.
    explicit TDiskGrid(const TElements &list, QWidget *parent = nullptr);
    // One row per disk; with no disks the grid keeps one empty framed row.
    // Repaints the grid.
    void SetRowCount(int rows);
    int RowCount() const { return m_rows; }
    // The first row shown at the top.
    int TopRow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Paints the cell of row (0-based) into rect.
    void DiskGridDrawCell(QPainter &canvas, int row, const QRect &rect);
    void UpdateScrollRange();

    const TElements &m_list;
    int m_rows = 1;
};
