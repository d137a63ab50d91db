#include "DiskGrid.h"

#include "AssistantChart.h"
#include "Elements.h"
#include "SizeFormat.h"

#include <QPainter>
#include <QScrollBar>

TDiskGrid::TDiskGrid(const TElements &list, QWidget *parent) : QAbstractScrollArea(parent), m_list(list)
{
    setObjectName(QStringLiteral("DiskGrid"));
    setFocusPolicy(Qt::ClickFocus); // not reached with Tab
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPixelSize(11);
    setFont(gridFont);
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollRange();
}

void TDiskGrid::SetRowCount(int rows)
{
    m_rows = rows < 1 ? 1 : rows;
    UpdateScrollRange();
    viewport()->update();
}

int TDiskGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

void TDiskGrid::UpdateScrollRange()
{
    // Scrolling is by whole rows: the last row ends up fully visible at the bottom.
    const int visible = qMax(1, viewport()->height() / RowHeight);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(visible);
    bar->setRange(0, qMax(0, m_rows - visible));
}

void TDiskGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void TDiskGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TDiskGrid::paintEvent(QPaintEvent *)
{
    QPainter canvas(viewport());
    canvas.setFont(font());
    // The single column always spans the grid's client width.
    const int columnWidth = viewport()->width();
    const int first = TopRow();
    for (int row = first; row < m_rows; ++row) {
        const int top = (row - first) * RowHeight;
        if (top >= viewport()->height())
            break;
        DiskGridDrawCell(canvas, row, QRect(0, top, columnWidth, RowHeight));
    }
}

void TDiskGrid::DiskGridDrawCell(QPainter &canvas, int row, const QRect &rect)
{
    const TElements &list = m_list;
    // Box inset by one pixel on every side: the outline runs on the second
    // and the last-but-one pixel columns and rows of the cell.
    const QRect box(rect.left() + 1, rect.top() + 1, rect.width() - 3, rect.height() - 3);
    canvas.setPen(QPen(Qt::black, 0));

    const TDisk *disk = row < list.UsedDiskCount ? list.GetDisk(row) : nullptr;
    if (!disk) {
        // No disks: one empty framed row.
        canvas.setBrush(palette().color(QPalette::Base));
        canvas.drawRect(box);
        return;
    }
    canvas.setBrush(TAssistantChart::FillColour(disk->Fill));
    canvas.drawRect(box);

    const QString text = QStringLiteral("[%1] ").arg(disk->Number) + TAssistantChart::Percent(disk->Fill)
                         + QStringLiteral("% (") + FormatSizeMB(disk->UsedBytes, true) + u')';
    canvas.save();
    canvas.setClipRect(rect);
    canvas.setPen(palette().color(QPalette::Text));
    canvas.drawText(QRect(rect.left() + 10, rect.top() + 3, qMax(0, rect.width() - 10), rect.height() - 3),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    canvas.restore();
}
