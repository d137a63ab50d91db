// The element table's tool tips: what a row stands for, in full, and for an
// element measured without one of its folders, the first folder that could
// not be read.
#include "MainGrid.h"

#include "Elements.h"
#include "FileNameCodec.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QHelpEvent>
#include <QLocale>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>

QString TMainGrid::ToolTipOfRow(int row) const
{
    const TElement *e = m_list.GetElement(row - 1);
    if (row < 1 || !e || e->Unreadable.isEmpty())
        return QString();
    return LocalText(QStringLiteral("UnreadableFolder")) + QStringLiteral(":\n") + ShownFileName(e->Unreadable);
}

QString TMainGrid::RowToolTip(int row) const
{
    const TElement *e = m_list.GetElement(row - 1);
    if (row < 1 || !e)
        return QString();
    QStringList lines;
    for (const TItem &item : e->Items)
        lines << item.Path;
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
    const QString unreadable = ToolTipOfRow(row);
    if (!unreadable.isEmpty())
        lines << unreadable;
    return lines.join(QLatin1Char('\n'));
}

bool TMainGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    int col = 0;
    int row = 0;
    const QString tip = CellAt(help->pos(), col, row) ? RowToolTip(row) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Paths are shown as the characters they hold, never as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), viewport());
    }
    return true;
}
