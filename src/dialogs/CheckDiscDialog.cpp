/*
 * Builds a small form around one path field and gives the path back. The two browse buttons call
 * functions handed in by the caller and write a non-empty answer into the field; a change of the
 * field decides whether the start button is enabled. Start accepts the dialog, cancel rejects it,
 * and path() reads the field at the time of the call.
 */
#include "CheckDiscDialog.h"

#include "StringTable.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return LocalText(QString::fromLatin1(key));
}

} // namespace

TCheckDiscDialog::TCheckDiscDialog(std::function<QString()> chooseFile, std::function<QString()> chooseFolder,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CheckDiscDialog"));
    setWindowTitle(text("CheckTitle"));
    auto *label = new QLabel(text("CheckWhat"), this);
    label->setWordWrap(true);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edtCheckPath"));
    m_path->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    label->setBuddy(m_path);
    auto *file = new QPushButton(text("CheckImage"), this);
    file->setObjectName(QStringLiteral("btnCheckImage"));
    // Without auto-default, Enter pressed here still goes to the default button, Start.
    file->setAutoDefault(false);
    auto *folder = new QPushButton(text("CheckFolder"), this);
    folder->setObjectName(QStringLiteral("btnCheckFolder"));
    folder->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(text("CheckStart"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnCheckStart"));
    m_ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(text("WriteCancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCheckCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A missing chooser counts as a cancelled one: both give an empty string and leave the field
    // alone.
    auto choose = [this](const std::function<QString()> &ask) {
        const QString chosen = ask ? ask() : QString();
        if (!chosen.isEmpty())
            m_path->setText(QDir::toNativeSeparators(chosen));
    };
    // The slots keep copies, since the constructor's parameters are gone by the time of a click.
    connect(file, &QPushButton::clicked, this, [choose, chooseFile] { choose(chooseFile); });
    connect(folder, &QPushButton::clicked, this, [choose, chooseFolder] { choose(chooseFolder); });
    // Blanks alone do not enable Start, as path() would trim them to nothing.
    connect(m_path, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ok->setEnabled(!t.trimmed().isEmpty()); });
    // The field starts empty and has sent no textChanged yet.
    m_ok->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addWidget(m_path, 1);
    row->addWidget(file);
    row->addWidget(folder);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString TCheckDiscDialog::path() const
{
    return QDir::fromNativeSeparators(m_path->text().trimmed());
}
