// Up: the one refresh of the main window. Its cost beyond the screen is two
// linear passes over the list (the disk table and the list's figures, see
// ListFigures.h), made on the worker when long work has just ended; the table
// repaints only the rows on screen. The steps keep their order: each part is
// brought up to date in the same sequence on every refresh.
#include "MainForm.h"

#include "AssistantFigures.h"
#include "AssistantPage.h"
#include "ListFigures.h"
#include "MainGrid.h"
#include "ResultPage.h"
#include "SettingsPage.h"
#include "StringTable.h"
#include "WorkArea.h"

#include <utility>

#include <QLabel>
#include <QStatusBar>

void TMain::Up()
{
    // Long work changes the list; the window shows it once the work has ended.
    if (busy())
        return;
    TElements &list = *m_elements;
    TMainGrid *table = m_workArea->table();

    // The disk table and the whole list's figures: counted on the worker
    // when long work has just ended, else here.
    if (!std::exchange(m_figuresReady, false))
        countFigures();

    // The table: one row per element under the header, the cursor row in view.
    if (table->RowCount() != list.Count() + 1)
        table->SetRowCount(list.Count() + 1);
    if (list.Current >= 0)
        table->SetRow(list.Current + 1);

    // The Settings tab's field states.
    m_settingsPage->refresh();

    table->Repaint(m_figures.LargestBytes);

    // The current element's name; the panel keeps its text when there is none,
    // unless the list is empty: then neither it nor a report of it remains.
    if (const TElement *current = list.GetCurrent())
        m_currentStatus->setText(current->GetFullName());
    else if (list.Count() == 0) {
        m_currentStatus->clear();
        m_resultPage->showBlankPage();
    }

    // The disk number the selection shares, ready to be changed.
    m_assistantPage->showSharedDiskNumber(m_figures.SharedDiskNo);

    // What shows the disk table.
    dropOutdatedResult();
    m_assistantPage->showDisks(list.UsedDiskCount);

    const TAssistantFigures figures = TAssistantFigures::of(list, m_figures.SelectedBytes);

    // "Selected: n of m", in a panel as wide as its text.
    QString selected = LocalText(QStringLiteral("Selected")) + QStringLiteral(": ")
                             + QString::number(m_figures.Selected) + QLatin1Char(' ')
                             + LocalText(QStringLiteral("Of")) + QLatin1Char(' ') + QString::number(list.Count());
    // Sizes that miss a folder that could not be read are counted beside it.
    if (m_figures.Unreadable > 0)
        selected += QStringLiteral("; ") + QString::number(m_figures.Unreadable) + QLatin1Char(' ')
                    + LocalText(QStringLiteral("UnreadableElements"));
    m_selectionStatus->setText(selected);
    m_selectionStatus->setFixedWidth(m_statusBar->fontMetrics().horizontalAdvance(selected) + 10);

    // The chart with the new figures.
    m_assistantPage->showFigures(figures);

    showListStatus(m_figures);
    // Undo, redo and the modified mark see every change here.
    m_commands->recordChange();
    keepSettings();
}

void TMain::countFigures()
{
    m_elements->CalcDisks();
    m_figures = TListFigures::of(*m_elements, m_settings);
}

void TMain::prepareRefresh()
{
    countFigures();
    m_figuresReady = true;
}
