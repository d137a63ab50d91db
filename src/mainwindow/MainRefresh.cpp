// Up: the one refresh of the main window. Every command that changes the list,
// the selection, the cursor, the check marks, the disk numbers or the settings
// ends here. Its cost beyond the screen is a few linear passes over the list
// (selection sums, the shared disk number, the disk table); the table repaints
// only the rows on screen.
#include "MainForm.h"

#include "AssistantChart.h"
#include "AssistantFigures.h"
#include "DiskAssignment.h"
#include "DiskGrid.h"
#include "MainGrid.h"
#include "StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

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

    // 6. The second status panel keeps its text when there is no current element.
    if (const TElement *current = list.GetCurrent())
        StatusPanel1->setText(current->GetFullName());

    // 7.
    const int diskNo = DiskAssignment::sharedDiskNumber(list);
    edtSetDisk->setText(diskNo > 0 ? QString::number(diskNo) : QString());

    // 8.-9. The disk table and what shows it.
    list.CalcDisks();
    DiskGrid->SetRowCount(list.UsedDiskCount);
    DiskGrid->viewport()->update();
    _lblDiskCount->setText(LocalText(QStringLiteral("DiskCount")) + QStringLiteral(": ")
                           + QString::number(list.UsedDiskCount));

    // 10.
    const TAssistantFigures figures = TAssistantFigures::of(list);
    WithCurrentBytes = figures.withCurrentBytes;
    SelectedFraction = figures.selectedFraction;
    CurrentFraction = figures.currentFraction;
    WithCurrentFraction = figures.withCurrentFraction;

    // 11.
    const QString selected = LocalText(QStringLiteral("Selected")) + QStringLiteral(": ")
                             + QString::number(list.GetSelectedCount()) + QLatin1Char(' ')
                             + LocalText(QStringLiteral("Of")) + QLatin1Char(' ') + QString::number(list.Count());
    StatusPanel0->setText(selected);
    StatusPanel0->setFixedWidth(StatusBar->fontMetrics().horizontalAdvance(selected) + 10);

    // 12.
    PaintBox_Assistant->update();
}
