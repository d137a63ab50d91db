/*
 * Lays out a parsed report page as rows of equally wide cells, paints the exposed ones and handles
 * selecting, copying and scrolling. layoutRows turns the page into a table of row tops, m_top, and
 * painting, hit testing and tool tips all find their rows there, so it has to run again whenever
 * the page or the font changes. Those tops are page coordinates; subtracting the scroll bar's
 * value gives viewport ones. The selection is the inclusive range between m_anchor and m_current,
 * in either order, and -1 in either means nothing is selected.
 */
#include "ReportView.h"

#include "KeyboardFocusFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

QColor rgb(quint32 value)
{
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

// The left and right edge of cell `index` of `count` sharing `rect` equally.
std::pair<int, int> cellEdges(const QRect &rect, int index, int count)
{
    // Multiplying before dividing spreads the rounding and makes neighbours share an edge without
    // gaps: a width of 100 in three cells gives edges at 0, 33, 66 and 100.
    const int left = rect.left() + rect.width() * index / count;
    const int right = rect.left() + rect.width() * (index + 1) / count;
    return {left, right};
}

// One line of a cell: its start in the cell's text and its length.
struct Line {
    qsizetype start;
    qsizetype length;
};

// Splits at line feeds and returns at least one line, even for empty text. "ab\ncd" gives {0, 2}
// and {3, 2}; a line feed at the end adds an empty last line.
QList<Line> linesOf(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines.append({start, text.size() - start});
            return lines;
        }
        lines.append({start, end - start});
        start = end + 1;
    }
}

// The position counts from the start of the whole cell text, not of a line; a span's end is
// exclusive.
bool isBold(const TReportCell &cell, qsizetype at)
{
    return std::any_of(cell.Bold.begin(), cell.Bold.end(),
                       [at](const TReportSpan &s) { return at >= s.Start && at < s.Start + s.Length; });
}

} // namespace

TReportView::TReportView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    TKeyboardFocusFrame::attach(this, TKeyboardFocusFrame::OwnPaint);
    // Even without rows this gives m_top its end entry, which the searches up to m_top.end() - 1
    // rely on.
    layoutRows();
}

void TReportView::setPage(TReportPage page)
{
    m_page = std::move(page);
    // Row numbers of the old page may not exist in the new one, so the selection goes before
    // anything can use it.
    m_anchor = m_current = -1;
    layoutRows();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

TReportPage TReportView::takePage()
{
    TReportPage taken = std::move(m_page);
    // Going through setPage brings m_top, the selection and the scroll range back in step with a
    // page that has no rows.
    setPage(TReportPage());
    return taken;
}

void TReportView::clear()
{
    setPage(TReportPage());
}

QString TReportView::toPlainText() const
{
    return m_page.plainText();
}

QString TReportView::selectedText() const
{
    if (m_anchor < 0 || m_current < 0)
        return QString();
    QString out;
    // Either end may be the larger one, since a drag can run upwards; the text still comes out in
    // page order.
    for (qsizetype r = std::min(m_anchor, m_current); r <= std::max(m_anchor, m_current); ++r)
        out += m_page.rowText(std::size_t(r));
    return out;
}

void TReportView::selectAll()
{
    // Without rows the last index would be -1 while the anchor became 0, so the selection is left
    // alone.
    if (m_page.Rows.empty())
        return;
    m_anchor = 0;
    m_current = qsizetype(m_page.Rows.size()) - 1;
    viewport()->update();
}

void TReportView::layoutRows()
{
    m_lineHeight = fontMetrics().height();
    // One entry more than there are rows, so that row r always spans m_top[r] to m_top[r + 1].
    m_top.resize(m_page.Rows.size() + 1);
    int y = Margin;
    for (std::size_t r = 0; r < m_page.Rows.size(); ++r) {
        const TReportRow &row = m_page.Rows[r];
        // The gap is added before the top is stored, so it falls into the span of the row above.
        // With a line height of 15, a first one-line row that starts a group has its top at 4 + 2
        // = 6 and ends at 21; a second such row then starts at 23.
        if (row.GroupStart)
            y += Spacing;
        m_top[r] = y;
        y += row.Rule ? 1 : row.lineCount() * m_lineHeight;
    }
    m_top[m_page.Rows.size()] = y;
    // Spacing closes the frame below the last row and Margin stays free outside it: rows ending at
    // 21 give a height of 27.
    m_height = m_page.Rows.empty() ? 0 : y + Spacing + Margin;
    updateScrollBar();
}

void TReportView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int visible = viewport()->height();
    // A page shorter than the viewport gets the range 0 to 0 and cannot scroll.
    bar->setRange(0, std::max(0, m_height - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(std::max(1, m_lineHeight));
}

QRect TReportView::rowRect(std::size_t row) const
{
    const int left = Margin + Spacing;
    const int width = viewport()->width() - 2 * (Margin + Spacing);
    const int top = m_top[row] - verticalScrollBar()->value();
    int bottom = m_top[row + 1];
    // The next block's frame spacing belongs to the frame, not to this row.
    if (row + 1 < m_page.Rows.size() && m_page.Rows[row + 1].GroupStart)
        bottom -= Spacing;
    // The height is a difference of two page coordinates, so scrolling moves the rectangle without
    // resizing it.
    return QRect(left, top, width, bottom - m_top[row]);
}

qsizetype TReportView::rowAt(int viewportY) const
{
    if (m_page.Rows.empty())
        return -1;
    const int y = viewportY + verticalScrollBar()->value();
    // Finds the first row whose top lies below y; the row before it is the candidate. The end
    // entry is left out because it is no row's top.
    const auto after = std::upper_bound(m_top.begin(), m_top.end() - 1, y);
    if (after == m_top.begin())
        return -1;
    const qsizetype row = (after - m_top.begin()) - 1;
    // This rejects positions below the last row. The gap before a group counts as the row above
    // it: with tops 6 and 23, y = 22 still gives row 0.
    return y < m_top[std::size_t(row) + 1] ? row : -1;
}

void TReportView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    paintRows(painter, event->rect());
    // Drawn last, over the rows, and along the whole viewport rather than the exposed part.
    if (showsKeyboardFocus())
        TKeyboardFocusFrame::paint(painter, viewport()->rect(), palette());
}

bool TReportView::showsKeyboardFocus() const
{
    return TKeyboardFocusFrame::isShown(this);
}

void TReportView::paintRows(QPainter &painter, const QRect &exposed) const
{
    if (m_page.Rows.empty())
        return;
    const int scroll = verticalScrollBar()->value();
    // The outermost table's background: the frame around and between the blocks.
    const QRect frame(Margin, Margin - scroll, viewport()->width() - 2 * Margin, m_height - 2 * Margin);
    painter.fillRect(frame.intersected(exposed), rgb(m_page.Frame));

    const auto first = std::upper_bound(m_top.begin(), m_top.end() - 1, exposed.top() + scroll);
    // Starts at the last row whose top is not below the exposed area, as that row may reach into
    // it; an area starting above the first row begins with row 0.
    std::size_t row = first == m_top.begin() ? 0 : std::size_t(first - m_top.begin()) - 1;
    // If either end is -1, low is -1 too, and no row is painted as selected.
    const qsizetype low = std::min(m_anchor, m_current);
    const qsizetype high = std::max(m_anchor, m_current);
    for (; row < m_page.Rows.size() && m_top[row] - scroll <= exposed.bottom(); ++row)
        paintRow(painter, row, rowRect(row), low >= 0 && qsizetype(row) >= low && qsizetype(row) <= high);
}

void TReportView::paintRow(QPainter &painter, std::size_t r, const QRect &rect, bool selected) const
{
    const TReportRow &row = m_page.Rows[r];
    const int count = int(row.Cells.size());
    const QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics normal(font());
    const QFontMetrics bold(boldFont);
    for (int c = 0; c < count; ++c) {
        const TReportCell &cell = row.Cells[c];
        const auto [left, right] = cellEdges(rect, c, count);
        const QRect cellRect(left, rect.top(), right - left, rect.height());
        painter.fillRect(cellRect, selected ? palette().color(QPalette::Highlight) : rgb(cell.Background));
        // A rule row is just its one pixel of background colour, and an empty cell needs no more
        // than its fill.
        if (row.Rule || cell.Text.isEmpty())
            continue;
        painter.setPen(text);
        const int textLeft = left + Padding;
        const int textRight = right - Padding;
        int y = rect.top();
        for (const Line &line : linesOf(cell.Text)) {
            const QStringView shown = QStringView(cell.Text).mid(line.start, line.length);
            // Cells without bold spans take this simpler path, the one that shortens a line to the
            // cell's width.
            if (cell.Bold.isEmpty()) {
                painter.setFont(font());
                const QString fitted = normal.elidedText(shown.toString(), Qt::ElideMiddle, textRight - textLeft);
                painter.drawText(QRect(textLeft, y, textRight - textLeft, m_lineHeight),
                                 (cell.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, fitted);
            } else {
                // Runs of normal and bold text, side by side.
                struct Run {
                    QString text;
                    bool bold;
                };
                QList<Run> runs;
                for (qsizetype k = 0; k < shown.size(); ++k) {
                    // Spans count from the start of the cell text, so the line's offset is added:
                    // in "ab\ncd" a span at 3 of length 1 makes the "c" of the second line bold.
                    const bool b = isBold(cell, line.start + k);
                    if (runs.isEmpty() || runs.last().bold != b)
                        runs.append({QString(), b});
                    runs.last().text += shown[k];
                }
                // The runs are measured first because a right-aligned line needs its total width
                // to know where its first run starts.
                int width = 0;
                for (const Run &run : runs)
                    width += (run.bold ? bold : normal).horizontalAdvance(run.text);
                int x = cell.AlignRight ? textRight - width : textLeft;
                for (const Run &run : runs) {
                    painter.setFont(run.bold ? boldFont : font());
                    const QFontMetrics &metrics = run.bold ? bold : normal;
                    painter.drawText(QRect(x, y, metrics.horizontalAdvance(run.text), m_lineHeight),
                                     Qt::AlignLeft | Qt::AlignVCenter, run.text);
                    x += metrics.horizontalAdvance(run.text);
                }
            }
            y += m_lineHeight;
        }
    }
}

QString TReportView::shortenedTextAt(const QPoint &pos) const
{
    const qsizetype r = rowAt(pos.y());
    if (r < 0)
        return QString();
    const TReportRow &row = m_page.Rows[std::size_t(r)];
    const QRect rect = rowRect(std::size_t(r));
    const QFontMetrics metrics(font());
    for (int c = 0; c < row.Cells.size(); ++c) {
        const auto [left, right] = cellEdges(rect, c, int(row.Cells.size()));
        // The right edge is exclusive, so a shared edge belongs to the cell on its right alone.
        if (pos.x() < left || pos.x() >= right)
            continue;
        const TReportCell &cell = row.Cells[c];
        for (const Line &line : linesOf(cell.Text)) {
            // The limit is the same text width that paintRow shortens to. One line that is too
            // long returns the whole cell text, with all its lines.
            if (metrics.horizontalAdvance(cell.Text.mid(line.start, line.length)) > right - left - 2 * Padding)
                return cell.Text;
        }
    }
    return QString();
}

void TReportView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Row heights do not depend on the width, since lines are never wrapped, so m_top stays valid
    // and only the scroll range follows the new height.
    updateScrollBar();
}

void TReportView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // The line height comes from the font, so every row top has to be computed again.
    if (event->type() == QEvent::FontChange)
        layoutRows();
}

void TReportView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype row = rowAt(event->position().toPoint().y());
    m_current = row;
    // Shift keeps an existing anchor: a click on row 2 and a Shift click on row 5 select 2 to 5,
    // and a further Shift click on row 3 leaves 2 to 3.
    if (!(event->modifiers() & Qt::ShiftModifier) || m_anchor < 0)
        m_anchor = row;
    // A press outside the rows clears the selection, with Shift held as well.
    if (row < 0)
        m_anchor = -1;
    viewport()->update();
}

void TReportView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_anchor < 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    // Clamped so that a pointer outside the viewport still picks the row at its edge. The lookup
    // below comes after the scrolling and so sees the new position.
    const int y = std::clamp(int(event->position().y()), 0, viewport()->height() - 1);
    // Dragging past an edge scrolls on.
    if (event->position().y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->position().y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const qsizetype row = rowAt(y);
    // Where there is no row, the drag keeps the last one it reached.
    if (row >= 0 && row != m_current) {
        m_current = row;
        viewport()->update();
    }
}

void TReportView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        const QString text = selectedText();
        // With nothing selected the clipboard keeps its content, though the key still counts as
        // handled.
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                                         : QAbstractSlider::SliderToMaximum);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TReportView::event(QEvent *event)
{
    // With the focus here, Copy and Select all are the view's, not the
    // window's shortcuts of the same keys (the element list's Select all).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt deliver the key to keyPressEvent as an ordinary key
            // press instead of running the shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TReportView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = shortenedTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        // Tool tip events end here with or without a text, and an old tip is hidden once the
        // pointer rests on text that fits.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
