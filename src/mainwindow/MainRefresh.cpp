// Up: the one refresh of the main window. Every command that changes the list,
// the selection, the cursor, the check marks, the disk numbers or the settings
// ends here. Its cost beyond the screen is a few linear passes over the list
// (selection sums, the shared disk number, the disk table); the table repaints
// only the rows on screen.
#include "MainForm.h"

#include "AssistantChart.h"
#include "DiskGrid.h"
#include "MainGrid.h"
#include "StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

// The disk number the selection has in common (0 when they differ); without
// a selection, the current element's.
int sharedDiskNo(const TElements &list)
{
    bool any = false;
    int diskNo = 0;
    for (const auto &e : list.Items) {
        if (!e->IsSelected)
            continue;
        if (!any) {
            any = true;
            diskNo = e->DiskNo;
        } else if (e->DiskNo != diskNo) {
            return 0;
        }
    }
    if (any)
        return diskNo;
    const TElement *current = list.GetCurrent();
    return current ? current->DiskNo : 0;
}

// Computed in extended precision, kept in single precision.
float fraction(qint64 bytes, qint64 capacity)
{
    if (capacity == 0)
        return 0.0f;
    return float(static_cast<long double>(bytes) / static_cast<long double>(capacity));
}

} // namespace

void TMain::Up()
{
    TElements &list = *m_elements;

    // 1.-2. Row count, and the cursor row scrolled into view.
    if (MainGrid->RowCount() != list.Count() + 1)
        MainGrid->SetRowCount(list.Count() + 1);
    if (list.Current >= 0)
        MainGrid->SetRow(list.Current + 1);

    // 3.-4. Settings tab field states.
    edtDisksCount->setEnabled(!Settings.UnlimitedDisks);
    CDEdisksize->setReadOnly(Settings.DiskProfile != CustomPresetIndex);

    // 5.
    MainGrid->Repaint();

    // 6. The selection with the current element toggled; the second status
    // panel keeps its text when there is no current element.
    const qint64 selectedBytes = list.GetSelectedBytes();
    if (const TElement *current = list.GetCurrent()) {
        WithCurrentBytes = current->IsSelected ? selectedBytes - current->Bytes : selectedBytes + current->Bytes;
        StatusPanel1->setText(current->GetFullName());
    } else {
        WithCurrentBytes = 0;
    }

    // 7.
    const int diskNo = sharedDiskNo(list);
    edtSetDisk->setText(diskNo > 0 ? QString::number(diskNo) : QString());

    // 8.-9. The disk table and what shows it.
    list.CalcDisks();
    DiskGrid->SetRowCount(list.UsedDiskCount);
    DiskGrid->viewport()->update();
    _lblDiskCount->setText(LocalText(QStringLiteral("DiskCount")) + QStringLiteral(": ")
                           + QString::number(list.UsedDiskCount));

    // 10.
    SelectedFraction = fraction(selectedBytes, list.DiskCapacity);
    CurrentFraction = fraction(list.GetCurrentBytes(), list.DiskCapacity);
    WithCurrentFraction = fraction(WithCurrentBytes, list.DiskCapacity);

    // 11.
    const QString selected = LocalText(QStringLiteral("Selected")) + QStringLiteral(": ")
                             + QString::number(list.GetSelectedCount()) + QLatin1Char(' ')
                             + LocalText(QStringLiteral("Of")) + QLatin1Char(' ') + QString::number(list.Count());
    StatusPanel0->setText(selected);
    StatusPanel0->setFixedWidth(StatusBar->fontMetrics().horizontalAdvance(selected) + 10);

    // 12.
    PaintBox_Assistant->update();
}
