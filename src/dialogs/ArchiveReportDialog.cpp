/*
 * Shows a finished report in a read-only text field above a Close button; report gives the text
 * back from the field, as no other copy is kept.
 */
#include "ArchiveReportDialog.h"

#include "StringTable.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TArchiveReportDialog::TArchiveReportDialog(const QString &title, const QString &report, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArchiveReportDialog"));
    setWindowTitle(title);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtArchiveReport"));
    m_text->setReadOnly(true);
    // Long paths without spaces are broken anywhere, so they need no sideways scrolling.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setPlainText(report);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(LocalText(QStringLiteral("WriteClose")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnArchiveReportClose"));
    close->setDefault(true);
    // The button has the reject role, so Close ends the dialog with the same result as Escape.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    // Sized from the font, about 100 average characters by 22 lines, so it grows with larger text.
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().lineSpacing() * 22);
    close->setFocus();
}

QString TArchiveReportDialog::report() const
{
    return m_text->toPlainText();
}
