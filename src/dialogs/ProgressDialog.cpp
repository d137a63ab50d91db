/*
 * Shows the state of a running command and passes on the user's wish to stop it. The caller uses
 * reset() before each run, then feeds setTask() and setDetail(); every way of closing the dialog
 * by hand ends in reject(), which only emits a signal. One flag, m_cancelled, decides whether such
 * a request still counts.
 */
#include "ProgressDialog.h"

#include "StringTable.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TProgressDialog::TProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(LocalText(QStringLiteral("ProgressTitle")));

    m_task = new QLabel(this);
    m_task->setObjectName(QStringLiteral("lblProgressTask"));
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("lblProgressDetail"));
    // A long path must not widen the dialog on every tick.
    m_detail->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    m_detail->setMaximumWidth(fontMetrics().averageCharWidth() * 60);
    m_detail->setTextFormat(Qt::PlainText);
    m_task->setTextFormat(Qt::PlainText);
    m_cancel = new QPushButton(LocalText(QStringLiteral("ProgressCancel")), this);
    m_cancel->setObjectName(QStringLiteral("btnProgressCancel"));
    m_cancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_task);
    layout->addWidget(m_detail);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &TProgressDialog::reject);
}

void TProgressDialog::setTask(const QString &task)
{
    m_task->setText(task);
}

void TProgressDialog::setDetail(const QString &detail)
{
    // Long paths keep their start and end, which name the folder being measured.
    QStringList lines = detail.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = m_detail->fontMetrics().elidedText(line, Qt::ElideMiddle, m_detail->maximumWidth());
    m_detail->setText(lines.join(QLatin1Char('\n')));
    // The label holds only the shortened text, so the tooltip keeps the full one, and detail()
    // reads it back from there.
    m_detail->setToolTip(detail);
}

QString TProgressDialog::task() const
{
    return m_task->text();
}

QString TProgressDialog::detail() const
{
    return m_detail->toolTip();
}

void TProgressDialog::reset(bool cancellable)
{
    // For work that cannot stop the flag starts as true, so reject() also ignores Escape and the
    // close button, not just the hidden Cancel.
    m_cancelled = !cancellable;
    m_cancel->setEnabled(cancellable);
    m_cancel->setVisible(cancellable);
    setWindowTitle(LocalText(QStringLiteral("ProgressTitle")));
    m_cancel->setText(LocalText(QStringLiteral("ProgressCancel")));
}

// The base reject() is not called, as it would hide the dialog while the work still runs. A second
// request returns early, so the signal goes out once until reset().
void TProgressDialog::reject()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    emit cancelRequested();
}
