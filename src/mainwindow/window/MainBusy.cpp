// The window while long work runs, and the list panel of the status line.
#include "MainForm.h"

#include "ListFigures.h"

#include "ProgressDialog.h"
#include "SizeFormat.h"
#include "StringTable.h"
#include "WorkArea.h"
#include "WorkRunner.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

bool TMain::busy() const
{
    return m_commands->runner()->busy();
}

void TMain::setBusy(bool busy)
{
    // What the work is, as its progress dialog says it.
    const QString task = busy ? m_commands->runner()->dialog()->task() : QString();
    setWindowBusy(busy, task.isEmpty() ? LocalText(QStringLiteral("StatusWorking")) : task, true);
}

void TMain::setWindowBusy(bool busy, const QString &task, bool workChangesList)
{
    if (busy) {
        // Only what was enabled is disabled, so that the end of the work
        // gives every command back its own state.
        m_disabledWhileBusy.clear();
        for (QAction *action : m_commands->actions()) {
            if (action->isEnabled()) {
                action->setEnabled(false);
                m_disabledWhileBusy.append(action);
            }
        }
        m_toolBar->setEnabled(false);
        menuBar()->setEnabled(false);
        m_workArea->setEnabled(false);
        m_workArea->setUpdatesEnabled(!workChangesList);
        m_listStatus->setText(task);
        return;
    }
    for (QAction *action : std::as_const(m_disabledWhileBusy))
        action->setEnabled(true);
    m_disabledWhileBusy.clear();
    m_toolBar->setEnabled(true);
    menuBar()->setEnabled(true);
    m_workArea->setUpdatesEnabled(true);
    m_workArea->setEnabled(true);
    // The list's figures as long work left them, when it counted them.
    showListStatus(m_figuresReady ? m_figures : TListFigures::of(*m_elements, m_settings));
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        // After the command that ran the work has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TMain::showListStatus(const TListFigures &figures)
{
    const TElements &list = *m_elements;
    // What is measured so far: an element not yet measured counts nothing
    // (its -1 would make a fresh list's total negative).
    QString text = LocalText(QStringLiteral("StatusList"),
                             {QString::number(list.Count()), QString::number(figures.Checked),
                              FormatSizeBytes(figures.MeasuredBytes, true)});
    if (m_shownPlan && list.Distributable && list.UsedDiskCount > 0) {
        const TDisk *last = list.GetDisk(list.UsedDiskCount - 1);
        // One disk has a text of its own: "1 disks, the last one" reads wrong.
        text += QStringLiteral("; ")
                + LocalText(QString::fromLatin1(list.UsedDiskCount == 1 ? "StatusOneDisk" : "StatusDisks"),
                            {QString::number(list.UsedDiskCount),
                             QString::number(double(last->Fill) * 100.0, 'f', 1)});
    }
    m_listStatus->setText(text);
}
