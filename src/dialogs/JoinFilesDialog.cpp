/*
 * Collects a list of discs and a target path, and shows the outcome of a join that is done
 * elsewhere. Discs come in through addDisc() and the target through setTarget() or typing; discs()
 * and target() give them back with forward slashes while the widgets show native separators.
 * updateButtons() runs after a change of the list, its selection or the target and keeps Remove
 * and Join in step. Join only emits joinRequested and leaves the dialog open.
 */
#include "JoinFilesDialog.h"

#include "FileNameCodec.h"
#include "StringTable.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

// For the side buttons: without auto-default, Enter stays with Join, the default button.
QPushButton *button(const char *key, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text(key), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TJoinFilesDialog::TJoinFilesDialog(Choosers choosers, const QString &onlyFile, const QStringList &discNames, QWidget *parent)
    : QDialog(parent), m_onlyFile(onlyFile)
{
    setObjectName(QStringLiteral("JoinFilesDialog"));
    setWindowTitle(text("JoinTitle"));
    // One file is named together with its discs; an empty onlyFile gives the general text, and
    // discNames is not used.
    auto *what = new QLabel(onlyFile.isEmpty() ? text("JoinWhat")
                                               : text("JoinFileWhat", {ShownFileName(onlyFile), discNames.join(QStringLiteral(", "))}),
                            this);
    what->setObjectName(QStringLiteral("lblJoinWhat"));
    // A file name could hold characters that look like markup; plain text shows them as they are.
    what->setTextFormat(Qt::PlainText);
    what->setWordWrap(true);
    m_discs = new QListWidget(this);
    m_discs->setObjectName(QStringLiteral("lstJoinDiscs"));
    m_discs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    what->setBuddy(m_discs);
    QPushButton *addImage = button("JoinAddImage", "btnJoinAddImage", this);
    QPushButton *addFolder = button("JoinAddFolder", "btnJoinAddFolder", this);
    m_remove = button("JoinRemove", "btnJoinRemove", this);

    auto *targetLabel = new QLabel(text("JoinTarget"), this);
    targetLabel->setWordWrap(true);
    m_target = new QLineEdit(this);
    m_target->setObjectName(QStringLiteral("edtJoinTarget"));
    targetLabel->setBuddy(m_target);
    QPushButton *targetFile = button("JoinTargetFile", "btnJoinTargetFile", this);
    QPushButton *targetFolder = button("JoinTargetFolder", "btnJoinTargetFolder", this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblJoinStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(this);
    // ActionRole neither accepts nor rejects, so a click leaves the dialog open.
    m_join = buttons->addButton(text("JoinStart"), QDialogButtonBox::ActionRole);
    m_join->setObjectName(QStringLiteral("btnJoinStart"));
    m_join->setDefault(true);
    QPushButton *close = buttons->addButton(text("WriteClose"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnJoinClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_join, &QPushButton::clicked, this, &TJoinFilesDialog::joinRequested);

    // A chooser that was not given acts like a cancelled one; addDisc() and setTarget() ignore the
    // empty answer.
    const auto ask = [](const std::function<QString()> &chooser) { return chooser ? chooser() : QString(); };
    // Each slot keeps its own copy of the chooser, which outlives the constructor's parameter.
    connect(addImage, &QPushButton::clicked, this, [this, ask, c = choosers.image] { addDisc(ask(c)); });
    connect(addFolder, &QPushButton::clicked, this, [this, ask, c = choosers.folder] { addDisc(ask(c)); });
    connect(targetFile, &QPushButton::clicked, this, [this, ask, c = choosers.targetFile] { setTarget(ask(c)); });
    connect(targetFolder, &QPushButton::clicked, this, [this, ask, c = choosers.targetFolder] { setTarget(ask(c)); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Deleting an item takes it out of the list widget. selectedItems() returns a list of its
        // own, so the loop is not disturbed.
        qDeleteAll(m_discs->selectedItems());
        updateButtons();
    });
    connect(m_discs, &QListWidget::itemSelectionChanged, this, &TJoinFilesDialog::updateButtons);
    connect(m_target, &QLineEdit::textChanged, this, &TJoinFilesDialog::updateButtons);

    auto *discButtons = new QVBoxLayout;
    discButtons->addWidget(addImage);
    discButtons->addWidget(addFolder);
    discButtons->addWidget(m_remove);
    discButtons->addStretch(1);
    auto *discRow = new QHBoxLayout;
    discRow->addWidget(m_discs, 1);
    discRow->addLayout(discButtons);
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(targetFile);
    targetRow->addWidget(targetFolder);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(discRow, 1);
    layout->addWidget(targetLabel);
    layout->addLayout(targetRow);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 120, fontMetrics().lineSpacing() * 24);
    updateButtons();
}

QStringList TJoinFilesDialog::discs() const
{
    QStringList paths;
    for (int i = 0; i < m_discs->count(); ++i)
        paths << QDir::fromNativeSeparators(m_discs->item(i)->text());
    return paths;
}

QString TJoinFilesDialog::target() const
{
    return QDir::fromNativeSeparators(m_target->text().trimmed());
}

// A path already listed is not added twice. The comparison is of exact text with forward slashes,
// so D:/a and D:/A are two discs.
void TJoinFilesDialog::addDisc(const QString &path)
{
    if (path.isEmpty() || discs().contains(path))
        return;
    m_discs->addItem(QDir::toNativeSeparators(path));
    // Adding a row does not change the selection, so no signal does this.
    updateButtons();
}

// The field's textChanged brings updateButtons() along, so no call is needed here.
void TJoinFilesDialog::setTarget(const QString &path)
{
    if (!path.isEmpty())
        m_target->setText(QDir::toNativeSeparators(path));
}

void TJoinFilesDialog::showOutcome(const QString &text)
{
    m_status->setText(text);
    // A long outcome makes the dialog taller rather than being cut off.
    const int need = layout()->heightForWidth(width());
    // Only grows: at height 400 a need of 460 gives 460, while a need of 300 changes nothing and
    // keeps the user's own size.
    if (need > height())
        resize(width(), need);
}

void TJoinFilesDialog::updateButtons()
{
    m_remove->setEnabled(!m_discs->selectedItems().isEmpty());
    // Blanks alone are no target, since target() trims them.
    m_join->setEnabled(m_discs->count() > 0 && !target().isEmpty());
}
