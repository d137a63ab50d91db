/*
 * Collects what to write, where to and which disks, and hands it over as one TWriteDisksChoice.
 * The constructor builds the controls and connects those that depend on each other to refresh(),
 * which works out from their present state what is enabled and whether writing can start. The
 * caller may preset values through the setters, and reads choice() once the dialog is accepted.
 * Nothing is written to disk here.
 */
#include "WriteDisksDialog.h"

#include "DiskNaming.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return LocalText(QString::fromLatin1(key));
}

} // namespace

TWriteDisksDialog::TWriteDisksDialog(int firstDisk, int lastDisk, std::function<QString()> chooseFolder,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WriteDisksDialog"));
    setWindowTitle(text("WriteDisksTitle"));

    // Radio buttons exclude each other within one parent. The form buttons and the disk range
    // buttons therefore sit in separate group boxes, so that a choice in one leaves the other
    // alone.
    auto *formGroup = new QGroupBox(text("WriteForm"), this);
    m_images = new QRadioButton(text("WriteFormImages"), formGroup);
    m_images->setObjectName(QStringLiteral("rbtImages"));
    m_folders = new QRadioButton(text("WriteFormFolders"), formGroup);
    m_folders->setObjectName(QStringLiteral("rbtFolders"));
    m_lists = new QRadioButton(text("WriteFormLists"), formGroup);
    m_lists->setObjectName(QStringLiteral("rbtLists"));
    m_images->setChecked(true);
    auto *formLayout = new QVBoxLayout(formGroup);
    for (QRadioButton *b : {m_images, m_folders, m_lists})
        formLayout->addWidget(b);

    m_target = new QLineEdit(this);
    m_target->setObjectName(QStringLiteral("edtTarget"));
    auto *browse = new QPushButton(text("WriteBrowse"), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(browse);
    m_label = new QLineEdit(DiskNaming::defaultLabel(QDate::currentDate()), this);
    m_label->setObjectName(QStringLiteral("edtLabel"));

    auto *disksGroup = new QGroupBox(text("WriteWhichDisks"), this);
    m_allDisks = new QRadioButton(text("WriteAllDisks"), disksGroup);
    m_allDisks->setObjectName(QStringLiteral("rbtAllDisks"));
    m_someDisks = new QRadioButton(text("WriteDiskRange"), disksGroup);
    m_someDisks->setObjectName(QStringLiteral("rbtDiskRange"));
    m_allDisks->setChecked(true);
    m_first = new QSpinBox(disksGroup);
    m_first->setObjectName(QStringLiteral("spnFirstDisk"));
    m_last = new QSpinBox(disksGroup);
    m_last->setObjectName(QStringLiteral("spnLastDisk"));
    // The range comes before the values: a new spin box ends at 99 and would cut a higher disk
    // number down to that.
    for (QSpinBox *s : {m_first, m_last})
        s->setRange(firstDisk, lastDisk);
    m_first->setValue(firstDisk);
    m_last->setValue(lastDisk);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_someDisks);
    rangeRow->addWidget(m_first);
    rangeRow->addWidget(m_last);
    auto *disksLayout = new QVBoxLayout(disksGroup);
    disksLayout->addWidget(m_allDisks);
    disksLayout->addLayout(rangeRow);

    m_copies = new QCheckBox(text("WriteCopies"), this);
    m_copies->setObjectName(QStringLiteral("chkCopies"));
    m_keepStructure = new QCheckBox(text("WriteKeepStructure"), this);
    m_keepStructure->setObjectName(QStringLiteral("chkKeepStructure"));

    m_parity = new QSpinBox(this);
    m_parity->setObjectName(QStringLiteral("spnParity"));
    // Data and parity images together may number 255, and parity at most 8. With 10 disks 245
    // would be left, so the limit is 8; with 250 disks it is 5; with 255 or more it is 0 and no
    // parity can be chosen.
    m_parity->setRange(0, qBound(0, 255 - (lastDisk - firstDisk + 1), 8));
    m_parity->setValue(0);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(text("WriteStart"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnWrite"));
    QPushButton *cancel = buttons->addButton(text("WriteCancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto *fields = new QFormLayout;
    fields->addRow(text("WriteTarget"), targetRow);
    fields->addRow(text("WriteLabel"), m_label);
    auto *parityRow = new QHBoxLayout;
    parityRow->addWidget(m_parity);
    auto *parityHint = new QLabel(text("WriteParityHint"), this);
    parityHint->setWordWrap(true);
    parityRow->addWidget(parityHint, 1);
    fields->addRow(text("WriteParity"), parityRow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(formGroup);
    layout->addLayout(fields);
    layout->addWidget(disksGroup);
    layout->addWidget(m_copies);
    layout->addWidget(m_keepStructure);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // chooseFolder is captured by value because the constructor's parameter is gone by the time
    // the button is clicked.
    connect(browse, &QPushButton::clicked, this, [this, chooseFolder] {
        const QString folder = chooseFolder ? chooseFolder() : QString();
        if (!folder.isEmpty())
            m_target->setText(folder);
    });
    // A change of choice toggles two buttons, the one going off and the one going on, so refresh()
    // runs twice. That is why it only derives from the current state and counts nothing.
    for (QRadioButton *b : {m_images, m_folders, m_lists, m_allDisks, m_someDisks})
        connect(b, &QRadioButton::toggled, this, &TWriteDisksDialog::refresh);
    connect(m_target, &QLineEdit::textChanged, this, &TWriteDisksDialog::refresh);
    connect(m_label, &QLineEdit::textChanged, this, &TWriteDisksDialog::refresh);
    // The parity field is created after the check boxes and would come after them in the Tab
    // order, though it stands right below the label.
    setTabOrder(m_label, m_parity);
    // The defaults above were set before the signals were connected, so the first enabled state
    // has to be worked out here.
    refresh();
}

// Copies only make sense for folders, a label only for images; nothing
// starts without a target folder.
void TWriteDisksDialog::refresh()
{
    m_copies->setEnabled(m_folders->isChecked());
    m_label->setEnabled(m_images->isChecked());
    m_parity->setEnabled(m_images->isChecked() && m_allDisks->isChecked());
    m_first->setEnabled(m_someDisks->isChecked());
    m_last->setEnabled(m_someDisks->isChecked());
    // The label counts only for images: an empty one blocks them, but not folders or lists. Text
    // of blanks alone counts as empty, as choice() trims both fields.
    m_ok->setEnabled(!m_target->text().trimmed().isEmpty()
                     && (!m_images->isChecked() || !m_label->text().trimmed().isEmpty()));
}

TWriteDisksChoice TWriteDisksDialog::choice() const
{
    TWriteDisksChoice c;
    c.Options.form = m_images->isChecked() ? DiskForm::Image : m_folders->isChecked() ? DiskForm::Folder : DiskForm::List;
    c.Options.targetFolder = m_target->text().trimmed();
    c.Options.label = m_label->text().trimmed();
    c.Options.copies = m_copies->isChecked();
    c.Options.verify = true;
    // A disabled field keeps its number, so that it is there again when the user returns to images
    // of all disks. Until then it must count as 0.
    c.Parity = m_parity->isEnabled() ? m_parity->value() : 0;
    c.Placement = m_keepStructure->isChecked() ? DiskLayout::Placement::KeepStructure : DiskLayout::Placement::AtRoot;
    // The two ends may be entered in either order: 5 and 2 give disks 2 to 5. With all disks
    // chosen both stay 0, which stands for the whole run.
    if (m_someDisks->isChecked()) {
        c.FirstDisk = qMin(m_first->value(), m_last->value());
        c.LastDisk = qMax(m_first->value(), m_last->value());
    }
    return c;
}

void TWriteDisksDialog::setParity(int count)
{
    // The spin box clamps the number to its range: 8 becomes 5 where the set leaves room for only
    // 5.
    m_parity->setValue(count);
}

void TWriteDisksDialog::setTargetFolder(const QString &folder)
{
    m_target->setText(folder);
}

void TWriteDisksDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
    // The focus goes to the checked button of the group, where Tab would land too, so opening the
    // dialog does not change the choice.
    QRadioButton *first = m_images->isChecked() ? m_images : m_folders->isChecked() ? m_folders : m_lists;
    first->setFocus(Qt::TabFocusReason);
}

void TWriteDisksDialog::setKeepStructure(bool on)
{
    m_keepStructure->setChecked(on);
}
