/*
 * Turns typed text into a table of matching files. A change of the field restarts a short timer;
 * its timeout calls ask(), which passes the text to TCatalogSearch and keeps the serial in
 * m_serial. showFound() takes only the answer with that serial, groups split parts into single
 * rows and replaces the table. Rows carry hidden data beside their text: the names for copying
 * and, for a split file, the name and discs that Join sends out. An event filter on the field and
 * the table moves the focus between them.
 */
#include "FindInArchiveDialog.h"

#include "CatalogSearch.h"
#include "FileNameCodec.h"
#include "SplitMatches.h"
#include "StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

// A name as the report shows it, in one line: a control character (a
// newline in a name) as its picture, so each file keeps one row.
QString oneLine(const QString &shown)
{
    QString line = shown;
    // Control pictures lie in the same order from U+2400 on: a newline, U+000A, becomes U+240A.
    // Only codes below 0x20 change.
    for (QChar &c : line)
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
    return line;
}

// On the two name columns: the name before oneLine(), which rowsText() prefers to the cell text.
constexpr int ShownRole = Qt::UserRole;
constexpr int SplitNameRole = Qt::UserRole + 1;  // on the disc column of a split file's row
constexpr int SplitDiscsRole = Qt::UserRole + 2;

enum Column { DiscColumn, WrittenColumn, PathColumn, SizeColumn, OriginalColumn, ColumnCount };

} // namespace

TFindInArchiveDialog::TFindInArchiveDialog(const QString &catalogFile, QWidget *parent)
    : QDialog(parent), m_catalogFile(catalogFile), m_search(new TCatalogSearch(catalogFile, this))
{
    setObjectName(QStringLiteral("FindInArchiveDialog"));
    setWindowTitle(text("FindTitle"));
    auto *label = new QLabel(text("FindLabel"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtFind"));
    m_text->setClearButtonEnabled(true);
    m_text->setPlaceholderText(text("FindHint"));
    label->setBuddy(m_text);
    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("lstFound"));
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAlternatingRowColors(true);
    m_results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_results->setHeaderLabels({text("FindDisc"), text("FindWritten"), text("FindPath"), text("FindSize"),
                                text("FindOriginal")});
    m_results->headerItem()->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The filter sees the keys before the widgets do, so it can take Down, Up and Copy from them.
    m_results->installEventFilter(this);
    m_text->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblFindStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_join = new QPushButton(text("FindJoin"), this);
    m_join->setObjectName(QStringLiteral("btnFindJoin"));
    m_join->setAutoDefault(false);
    m_join->setEnabled(false);
    // A valid SplitNameRole is the mark of a split file. It is tested again here, as the click
    // acts on whatever row is current.
    connect(m_join, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem *row = m_results->currentItem();
        if (row && row->data(DiscColumn, SplitNameRole).isValid())
            emit joinRequested(row->data(DiscColumn, SplitNameRole).toString(), row->data(DiscColumn, SplitDiscsRole).toStringList());
    });
    connect(m_results, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        m_join->setEnabled(current && current->data(DiscColumn, SplitNameRole).isValid());
    });
    m_close = new QPushButton(text("WriteClose"), this);
    m_close->setObjectName(QStringLiteral("btnFindClose"));
    m_close->setAutoDefault(false); // Enter in the field does not close
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_text, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_join, 0, Qt::AlignBottom);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(m_results, 1);
    layout->addLayout(bottom);
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().lineSpacing() * 28);

    // A burst of keys asks once, at its end.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(60);
    connect(m_typing, &QTimer::timeout, this, &TFindInArchiveDialog::ask);
    // start() on a running timer begins its 60 ms again: keys at 0, 40 and 80 ms give one timeout
    // at about 140 ms. qOverload picks the start() without an interval.
    connect(m_text, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(m_search, &TCatalogSearch::found, this, &TFindInArchiveDialog::showFound);
    m_status->setText(text("FindTypeSomething", {QDir::toNativeSeparators(m_catalogFile)}));
    m_text->setFocus();
}

TFindInArchiveDialog::~TFindInArchiveDialog() = default;

void TFindInArchiveDialog::ask()
{
    const QString typed = m_text->text().trimmed();
    if (typed.isEmpty()) {
        // No request has serial 0, since they count from 1, so an answer still on its way is
        // refused by showFound().
        m_serial = 0;
        m_results->clear();
        m_status->setText(text("FindTypeSomething", {QDir::toNativeSeparators(m_catalogFile)}));
        emit resultsShown();
        return;
    }
    // The answer cannot come before m_serial is set: found is emitted on the worker's thread and
    // reaches this one through the event loop.
    m_serial = m_search->find(typed, MaxRows);
}

void TFindInArchiveDialog::showFound(const TCatalogFound &found)
{
    // The worker drops overtaken requests too, but an answer may already be queued here when the
    // next request goes out.
    if (found.serial != m_serial)
        return;
    m_results->clear();
    const QLocale locale;
    // Parts of one file become one entry here, so there can be fewer rows than matches.
    const QList<FoundRow> foundRows = GroupSplitParts(found.matches);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(foundRows.size());
    for (const FoundRow &f : foundRows) {
        const CatalogMatch &m = f.match;
        auto *row = new QTreeWidgetItem;
        const QString path = ShownFileName(m.path);
        const QString original = ShownFileName(m.original);
        if (f.isSplit()) {
            const QStringList discs = f.discs();
            row->setText(DiscColumn, text("FindParts", {locale.toString(f.parts.size()), discs.join(QStringLiteral(", "))}));
            // The name as the catalog has it, not the shown form, goes to joinRequested.
            row->setData(DiscColumn, SplitNameRole, m.path);
            row->setData(DiscColumn, SplitDiscsRole, discs);
        } else {
            row->setText(DiscColumn, m.volumeId);
        }
        row->setText(WrittenColumn, m.written > 0 ? QDateTime::fromSecsSinceEpoch(m.written).toString(QStringLiteral("yyyy-MM-dd")) : QString());
        row->setText(PathColumn, oneLine(path));
        row->setData(PathColumn, ShownRole, path);
        row->setToolTip(PathColumn, path);
        row->setText(SizeColumn, locale.toString(m.size));
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(OriginalColumn, oneLine(original));
        row->setData(OriginalColumn, ShownRole, original);
        row->setToolTip(OriginalColumn, original);
        row->setToolTip(DiscColumn, m.setLabel);
        rows << row;
    }
    m_results->addTopLevelItems(rows);
    // The last column is left out: it takes up the remaining width by itself, and a long original
    // path would push the table wide.
    for (int c = 0; c < ColumnCount; ++c)
        if (c != OriginalColumn)
            m_results->resizeColumnToContents(c);
    // The order matters: a failed query and a missing catalog also come without matches and would
    // otherwise read as nothing found. The plain count at the end is of rows, so three parts
    // grouped in one row count once.
    if (!found.error.isEmpty())
        m_status->setText(text("CatalogUnusable", {QDir::toNativeSeparators(m_catalogFile), found.error}));
    else if (found.empty)
        m_status->setText(text("CatalogNone", {QDir::toNativeSeparators(m_catalogFile)}));
    else if (found.matches.isEmpty())
        m_status->setText(text("FindNothing"));
    else if (found.more)
        m_status->setText(text("FindFirstOf", {locale.toString(found.matches.size())}));
    else
        m_status->setText(text("FindCount", {locale.toString(rows.size())}));
    // NoUpdate makes the first row current without selecting it, so the arrow keys have a start
    // while a copy takes only rows the user chose.
    if (!rows.isEmpty())
        m_results->setCurrentItem(rows.first(), 0, QItemSelectionModel::NoUpdate);
    m_join->setEnabled(m_results->currentItem() && m_results->currentItem()->data(DiscColumn, SplitNameRole).isValid());
    emit resultsShown();
}

QString TFindInArchiveDialog::rowsText(bool selectedOnly) const
{
    QStringList lines;
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_results->topLevelItem(i);
        if (selectedOnly && !row->isSelected())
            continue;
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << (row->data(c, ShownRole).isValid() ? row->data(c, ShownRole).toString() : row->text(c));
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

bool TFindInArchiveDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_text && (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)
        && m_results->topLevelItemCount() > 0) {
        m_results->setFocus(Qt::TabFocusReason);
        m_results->setCurrentItem(m_results->topLevelItem(0));
        return true;
    }
    if (watched == m_results) {
        // In an empty table both sides are null, so Up leads back to the field there too.
        if (key->key() == Qt::Key_Up && m_results->currentItem() == m_results->topLevelItem(0)) {
            // The Tab reason makes the line edit select its text, so the next key starts a new
            // search.
            m_text->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(rowsText(true));
            return true;
        }
        // Typing in the results goes on in the field.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            // Another reason than Tab: the text stays unselected, and the key is inserted into it
            // rather than replacing it.
            m_text->setFocus(Qt::OtherFocusReason);
            m_text->insert(key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFindInArchiveDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter never closes the dialog: it is where the results are read.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Escape still closes through the base class.
    QDialog::keyPressEvent(event);
}
