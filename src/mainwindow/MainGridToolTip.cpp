// The element table's tool tips: what a row stands for, in full.
#include "MainGrid.h"

#include "Elements.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QHelpEvent>
#include <QLocale>
#include <QStringList>
#include <QToolTip>

// Builds the tip as lines joined by newlines: the paths, then the size, then the warnings that
// apply. Rows count from 1, so row 1 is element 0, and row 0 gives an empty string. With a
// capacity of 700 and 650 already selected, an unselected element of 60 gets the oversized line
// because 50 is less than 60.
QString TMainGrid::RowToolTip(int row) const
{
    const TElement *e = m_list.GetElement(row - 1);
    if (row < 1 || !e)
        return QString();
    QStringList lines;
    for (const TItem &item : e->Items)
        lines << item.Path;
    // A negative size leaves this line out, while 0 is still shown. For 1500000 bytes the brackets
    // hold about 1.50 MB (powers of 1000) and 1.43 MiB (powers of 1024).
    if (e->Bytes >= 0) {
        const QLocale locale = QLocale::system();
        lines << LocalText(QStringLiteral("Size")) + QStringLiteral(": ") + FormatSizeBytes(e->Bytes, false)
                     + QLatin1Char(' ') + LocalText(QStringLiteral("Bytes")) + QStringLiteral(" (")
                     + locale.formattedDataSize(e->Bytes, 2, QLocale::DataSizeSIFormat) + QStringLiteral(", ")
                     + locale.formattedDataSize(e->Bytes, 2, QLocale::DataSizeIecFormat) + QLatin1Char(')');
    }
    // The same test the painter uses for the grey text.
    if (!e->IsSelected && m_list.DiskCapacity - m_list.GetSelectedBytes() < e->Bytes)
        lines << LocalText(QStringLiteral("RowOversized"));
    if (e->Missing)
        lines << LocalText(QStringLiteral("RowMissing"));
    return lines.join(QLatin1Char('\n'));
}

bool TMainGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        int col = 0;
        int row = 0;
        // CellAt fills in both col and row, but only the row matters here: the tip is the same in
        // every column.
        const QString tip = CellAt(help->pos(), col, row) ? RowToolTip(row) : QString();
        // An empty tip hides the one on display, so the text of a row the pointer has left does
        // not linger.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
