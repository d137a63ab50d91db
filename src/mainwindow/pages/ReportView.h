// The report as the Result tab shows it: the rows of the report page painted
// the way a browser shows its tables (the frame between the disk blocks, the
// coloured title, list and size rows, thin separator lines), laid out only as
// far as row heights go, painted only where they are on screen, so that a
// report of any length is shown at once and scrolls smoothly.
//
// Whole rows are selected with the mouse (Shift extends) or Ctrl+A and copied
// with Ctrl+C as the text of their cells, one cell a line. Long lines that do
// not fit are shortened in the middle; the tool tip shows them whole. Focus
// that Tab brought shows as the keyboard focus frame around the page.
#pragma once

#include "ReportPage.h"

#include <QAbstractScrollArea>

#include <vector>

class TReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TReportView(QWidget *parent = nullptr);

    // Shows page, replacing what was shown, scrolled to its top.
    void setPage(TReportPage page);
    void clear();
    // Leaves the view empty and hands its page over (to be freed elsewhere:
    // a report of a million rows takes a while to free).
    TReportPage takePage();

    const TReportPage &page() const { return m_page; }
    // The text of every row, one cell a line; the page's title.
    QString toPlainText() const;
    QString documentTitle() const { return m_page.Title; }
    // The selected rows' text; empty when none is selected.
    QString selectedText() const;
    void selectAll();
    // Whether the keyboard focus frame is drawn now.
    bool showsKeyboardFocus() const;

    // The space around the frame, the frame's width between and around the
    // blocks, and the space before a cell's text, in pixels.
    static constexpr int Margin = 4;
    static constexpr int Spacing = 2;
    static constexpr int Padding = 1;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    TReportPage m_page;
    std::vector<int> m_top; // each row's top in the page, then the end of the last
    int m_lineHeight = 0;
    int m_height = 0;       // the whole page's height
    qsizetype m_anchor = -1;
    qsizetype m_current = -1;

    void layoutRows();
    void updateScrollBar();
    // The row at a viewport position; -1 outside every row.
    qsizetype rowAt(int viewportY) const;
    QRect rowRect(std::size_t row) const;
    void paintRows(QPainter &painter, const QRect &exposed) const;
    void paintRow(QPainter &painter, std::size_t row, const QRect &rect, bool selected) const;
    // The cell whose text is shortened at a viewport position, else nothing.
    QString shortenedTextAt(const QPoint &pos) const;
};
