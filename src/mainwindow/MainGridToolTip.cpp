// Tool tips of the element table: an element measured without one of its
// folders names the first folder that could not be read.
#include "MainGrid.h"

#include "Elements.h"
#include "FileNameCodec.h"
#include "StringTable.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

QString TMainGrid::ToolTipOfRow(int row) const
{
    const TElement *e = m_list.GetElement(row - 1);
    if (row < 1 || !e || e->Unreadable.isEmpty())
        return QString();
    return LocalText(QStringLiteral("UnreadableFolder")) + QStringLiteral(":\n") + ShownFileName(e->Unreadable);
}

bool TMainGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    int col, row;
    const QString tip = CellAt(help->pos(), col, row) ? ToolTipOfRow(row) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // The folder's name is shown as the characters it holds, never as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), viewport());
    }
    return true;
}
