// Up: the one refresh of the main window. Its cost beyond the screen is a few
// linear passes over the list (selection sums, the shared disk number, the
// disk table); the table repaints only the rows on screen. The steps keep
// their order: each part is brought up to date in the same sequence on every
// refresh.
#include "MainForm.h"

#include "AssistantFigures.h"
#include "AssistantPage.h"
#include "DiskAssignment.h"
#include "MainGrid.h"
#include "ResultPage.h"
#include "SettingsPage.h"
#include "StringTable.h"
#include "WorkArea.h"

#include <algorithm>

#include <QLabel>
#include <QStatusBar>

void TMain::Up()
{
    // Long work changes the list; the window shows it once the work has ended.
    if (busy())
        return;
    TElements &list = *m_elements;
    TMainGrid *table = m_workArea->table();

    // The table: one row per element under the header, the cursor row in view.
    if (table->RowCount() != list.Count() + 1)
        table->SetRowCount(list.Count() + 1);
    if (list.Current >= 0)
        table->SetRow(list.Current + 1);

    // The Settings tab's field states.
    m_settingsPage->refresh();

    table->Repaint();

    // The current element's name; the panel keeps its text when there is none,
    // unless the list is empty: then neither it nor a report of it remains.
    if (const TElement *current = list.GetCurrent())
        m_currentStatus->setText(current->GetFullName());
    else if (list.Count() == 0) {
        m_currentStatus->clear();
        m_resultPage->showBlankPage();
    }

    // The disk number the selection shares, ready to be changed.
    m_assistantPage->showSharedDiskNumber(DiskAssignment::sharedDiskNumber(list));

    // The disk table and what shows it.
    list.CalcDisks();
    dropOutdatedResult();
    m_assistantPage->showDisks(list.UsedDiskCount);

    const TAssistantFigures figures = TAssistantFigures::of(list);

    // "Selected: n of m", in a panel as wide as its text.
    QString selected = LocalText(QStringLiteral("Selected")) + QStringLiteral(": ")
                             + QString::number(list.GetSelectedCount()) + QLatin1Char(' ')
                             + LocalText(QStringLiteral("Of")) + QLatin1Char(' ') + QString::number(list.Count());
    // Sizes that miss a folder that could not be read are counted beside it.
    const auto unreadable = std::count_if(list.Items.begin(), list.Items.end(),
                                          [](const auto &e) { return !e->Unreadable.isEmpty(); });
    if (unreadable > 0)
        selected += QStringLiteral("; ") + QString::number(unreadable) + QLatin1Char(' ')
                    + LocalText(QStringLiteral("UnreadableElements"));
    m_selectionStatus->setText(selected);
    m_selectionStatus->setFixedWidth(m_statusBar->fontMetrics().horizontalAdvance(selected) + 10);

    // The chart with the new figures.
    m_assistantPage->showFigures(figures);

    showListStatus();
    // Undo, redo and the modified mark see every change here.
    m_commands->recordChange();
    keepSettings();
}
