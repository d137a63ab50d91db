// Painting of the element table: only the rows on screen are painted, each
// cell straight from the element list.
#include "MainGrid.h"

#include "KeyboardFocusFrame.h"

#include "FileAttributes.h"
#include "Glyphs.h"
#include "Elements.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QFont>
#include <QPainter>
#include <QStringList>

namespace {

constexpr int TextFlags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

void drawLeftText(QPainter &p, int x, int y, const QRect &cell, const QString &text)
{
    p.drawText(QRect(x, y, qMax(1, cell.x() + cell.width() - x), TMainGrid::RowHeight),
               Qt::AlignLeft | TextFlags, text);
}

// Right end of the text at right - 4 (right being the first pixel after the cell).
void drawRightText(QPainter &p, const QRect &cell, const QString &text)
{
    p.drawText(QRect(cell.x(), cell.y() + 2, qMax(1, cell.width() - 4), TMainGrid::RowHeight),
               Qt::AlignRight | TextFlags, text);
}

void hLine(QPainter &p, const QRect &cell, int y, const QColor &color)
{
    p.fillRect(QRect(cell.x(), y, cell.width(), 1), color);
}

TGlyph sortGlyph(int col, int sortMode)
{
    switch (col) {
    case 0:
        return sortMode == smNameAsc ? TGlyph::SortUp : sortMode == smNameDesc ? TGlyph::SortDown : TGlyph(-1);
    case 1:
        return sortMode == smSizeAsc ? TGlyph::SortUp : sortMode == smSizeDesc ? TGlyph::SortDown : TGlyph(-1);
    default:
        return sortMode == smDiskAsc ? TGlyph::SortUp : sortMode == smDiskDesc ? TGlyph::SortDown : TGlyph(-1);
    }
}

TGlyph pathGlyph(quint32 attributes)
{
    if (attributes & faDirectory)
        return TGlyph::Folder;
    return attributes == 0 ? TGlyph::NotFound : TGlyph::File;
}

} // namespace

// The Size and Disk columns keep the widths the user gave them while they
// leave room; the Element column always takes the rest.
void TMainGrid::adjustColumnWidths()
{
    const int cw = viewport()->width();
    int &w0 = m_colWidths[0], &w1 = m_colWidths[1], &w2 = m_colWidths[2];
    if (w1 > cw - 40)
        w1 = qMax(cw - 40, 80);
    if (w2 > cw - w1 - 40)
        w2 = qMax(cw - w1 - 40, 40);
    // Until the user gives it a width, the Size column widens at the Element
    // column's cost until its widest number fits (text plus the 4 pixels kept
    // on its right and 4 on its left); a number that still does not fit is
    // cut from the left (SizeCellText).
    const int sizeWanted = m_sizeTextWidth + 8;
    if (!m_sizeWidthChosen && w1 < sizeWanted)
        w1 = qMax(w1, qMin(sizeWanted, cw - w2 - 100));
    w0 = qMax(cw - w1 - w2, 100);
}

QString TMainGrid::SizeCellText(int row) const
{
    const TElement *e = m_list.GetElement(row - 1);
    if (!e || e->Bytes < 0)
        return QString();
    return viewport()->fontMetrics().elidedText(FormatSizeBytes(e->Bytes, false), Qt::ElideLeft,
                                                qMax(0, m_colWidths[1] - 4));
}

void TMainGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const TElements &list = m_list;
    m_lineColor = Qt::black;

    adjustColumnWidths();
    int x = 0;
    for (int col = 0; col < ColumnCount; ++col) {
        const QRect cell(x, 0, m_colWidths[col], RowHeight);
        p.setClipRect(cell);
        paintHeaderCell(p, col, cell);
        x += m_colWidths[col];
    }

    // What is left of one disk beside the selection, for the gray text.
    const qint64 roomLeft = list.DiskCapacity - list.GetSelectedBytes();
    const int lastRow = qMin(m_rowCount - 1, list.Count());
    const int bottom = viewport()->height();
    int y = RowHeight;
    for (int row = m_topRow; row <= lastRow && y < bottom; ++row) {
        const TElement *e = list.GetElement(row - 1);
        const int h = RowHeightOf(row);
        x = 0;
        for (int col = 0; col < ColumnCount; ++col) {
            const QRect cell(x, y, m_colWidths[col], h);
            p.setClipRect(cell);
            paintElementCell(p, col, row, cell, *e, roomLeft);
            x += m_colWidths[col];
        }
        y += h;
    }
    if (showsKeyboardFocus())
        TKeyboardFocusFrame::paint(p, viewport()->rect(), palette());
}

void TMainGrid::paintHeaderCell(QPainter &p, int col, const QRect &cell)
{
    static const char *const titles[ColumnCount] = {"Element", "Size", "Disk"};
    const int right = cell.x() + cell.width();
    p.fillRect(cell, HeaderColor);
    p.setPen(Qt::black);
    drawLeftText(p, cell.x() + 4, cell.y() + 2, cell, LocalText(QString::fromLatin1(titles[col])));
    const TGlyph glyph = sortGlyph(col, m_list.SortMode);
    if (int(glyph) >= 0)
        p.drawPixmap(right - 18, cell.y(), Glyph(glyph));
    p.fillRect(QRect(right - 3, cell.y(), 3, cell.height()), HeaderStripColor);
}

void TMainGrid::paintElementCell(QPainter &p, int col, int row, const QRect &cell, const TElement &e,
                                 qint64 roomLeft)
{
    const TElements &list = m_list;
    const int index = row - 1;

    p.fillRect(cell, e.IsSelected ? SelectedColor : (row % 2 ? OddRowColor : EvenRowColor));
    // A size that misses an unreadable folder is tinted, selected or not.
    if (col == 1 && !e.Unreadable.isEmpty())
        p.fillRect(cell.adjusted(0, 1, 0, -1), UnreadableColor);

    const int bottomLine = cell.y() + cell.height() - 1;
    if (index == list.Current) {
        m_lineColor = Qt::black;
        hLine(p, cell, cell.y(), m_lineColor);
        hLine(p, cell, bottomLine, m_lineColor);
    } else if (e.IsSelected) {
        // A selected block is framed on its outer edges only.
        m_lineColor = SelectedFrameColor;
        const TElement *above = list.GetElement(index - 1);
        const TElement *below = list.GetElement(index + 1);
        if (above && !above->IsSelected)
            hLine(p, cell, cell.y(), m_lineColor);
        if (below && !below->IsSelected)
            hLine(p, cell, bottomLine, m_lineColor);
    }

    // Gray: this element would not fit on one disk beside the selection.
    p.setPen(!e.IsSelected && roomLeft < e.Bytes ? GrayTextColor : QColor(Qt::black));

    switch (col) {
    case 0:
        paintElementColumn(p, cell, e);
        break;
    case 1:
        drawRightText(p, cell, SizeCellText(row));
        break;
    default:
        if (e.DiskNo > 0 && !e.Checked) {
            // A pin: a disk set by hand that collating keeps. Bold, behind a dot.
            p.save();
            QFont bold = p.font();
            bold.setBold(true);
            p.setFont(bold);
            drawRightText(p, cell, QString::number(e.DiskNo));
            constexpr int Dot = 5;
            p.setBrush(p.pen().color());
            p.drawEllipse(QRect(cell.x() + 3, cell.center().y() - Dot / 2, Dot, Dot));
            p.restore();
        } else if (e.DiskNo > 0) {
            drawRightText(p, cell, QString::number(e.DiskNo));
        }
        break;
    }
}

void TMainGrid::paintElementColumn(QPainter &p, const QRect &cell, const TElement &e)
{
    const int left = cell.x();
    const int top = cell.y();
    p.drawPixmap(left, top, Glyph(e.Checked ? TGlyph::CheckOn : TGlyph::CheckOff));

    if (e.ItemCount() < 2) {
        const TItem *item = e.GetItem(0);
        TGlyph glyph = TGlyph::File;
        if (item && (item->Attributes & faDirectory))
            glyph = TGlyph::Folder;
        else if (e.Missing)
            glyph = TGlyph::NotFound;
        p.drawPixmap(left + 16, top, Glyph(glyph));
        drawLeftText(p, left + 34, top + 2, cell,
                     m_settings.ShortNamesInTable ? e.GetShortName() : e.GetFullName());
        return;
    }

    const int n = e.ItemCount();
    // The connector of the per-path lines, in the colour of the last frame line.
    p.fillRect(QRect(left + 24, top + 17, 1, RowHeight * n), m_lineColor);
    p.drawPixmap(left + 16, top, Glyph(e.Missing ? TGlyph::GroupMissing : TGlyph::Group));
    p.drawPixmap(left + 32, top, Glyph(e.Expanded ? TGlyph::Minus : TGlyph::Plus));

    QString summary = LocalText(QStringLiteral("Group")) + QStringLiteral(": ") + QString::number(n);
    if (!e.Expanded) {
        QStringList names;
        names.reserve(n);
        for (const TItem &item : e.Items)
            names << item.Name().toString();
        summary += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    drawLeftText(p, left + 50, top + 2, cell, summary);
    if (!e.Expanded)
        return;
    for (int i = 0; i < n; ++i) {
        const TItem &item = e.Items[size_t(i)];
        const int y = top + RowHeight * (i + 1);
        p.drawPixmap(left + 32, y, Glyph(pathGlyph(item.Attributes)));
        drawLeftText(p, left + 50, y + 2, cell, m_settings.ShortNamesInTable ? item.Name().toString() : item.Path);
    }
}
