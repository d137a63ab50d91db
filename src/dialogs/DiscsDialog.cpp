/*
 * Shows the discs of a catalog file as a table with a status line below. The constructor builds
 * the widgets and then calls reload(), which can be called again later: it empties the table,
 * reads the discs in one go, turns each into a row of text and sums up in the status line.
 * rowsText() reads the finished table, not the catalog. A check is only asked for, by the signal
 * checkRequested.
 */
#include "DiscsDialog.h"

#include "Catalog.h"
#include "CatalogError.h"
#include "DiscCheckState.h"
#include "StringTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

// Seconds since 1970 as a day in local time; zero or less means no date and gives an empty cell,
// not 1970-01-01.
QString dayText(qint64 seconds)
{
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The order is that of the header labels and of the cells in rowsText(). ColumnCount must stay
// last, since the loops over the columns end at it.
enum Column { DiscColumn, MediumColumn, WrittenColumn, FilesColumn, BytesColumn, CheckedColumn, StatusColumn, ColumnCount };

QString recordedText(const CatalogDisc &disc)
{
    if (disc.status == QLatin1String(CatalogDisc::Listed))
        return text("DiscsListed");
    if (disc.status == QLatin1String(CatalogDisc::Added))
        return text("DiscsAdded");
    // Every status other than the two above ends here.
    return text("DiscsVerified");
}

} // namespace

TDiscsDialog::TDiscsDialog(const QString &catalogFile, QWidget *parent) : QDialog(parent), m_catalogFile(catalogFile)
{
    setObjectName(QStringLiteral("DiscsDialog"));
    setWindowTitle(text("DiscsTitle"));
    m_discs = new QTreeWidget(this);
    m_discs->setObjectName(QStringLiteral("lstDiscs"));
    m_discs->setRootIsDecorated(false);
    m_discs->setUniformRowHeights(true);
    m_discs->setAlternatingRowColors(true);
    m_discs->setHeaderLabels({text("FindDisc"), text("DiscsMedium"), text("FindWritten"), text("DiscsFiles"),
                              text("DiscsBytes"), text("DiscsChecked"), text("DiscsStatus")});
    for (const int c : {FilesColumn, BytesColumn})
        m_discs->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblDiscsStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *check = new QPushButton(text("DiscsCheck"), this);
    check->setObjectName(QStringLiteral("btnDiscsCheck"));
    check->setAutoDefault(false);
    // The signal is passed straight on; the table stays as it is until reload() is called.
    connect(check, &QPushButton::clicked, this, &TDiscsDialog::checkRequested);
    auto *close = new QPushButton(text("WriteClose"), this);
    close->setObjectName(QStringLiteral("btnDiscsClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(check, 0, Qt::AlignBottom);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_discs, 1);
    layout->addLayout(bottom);
    resize(fontMetrics().averageCharWidth() * 120, fontMetrics().lineSpacing() * 24);
    // Comes last, because it fills the table and the label made above.
    reload();
}

void TDiscsDialog::reload()
{
    // Cleared before anything can fail, so that a missing or unreadable catalog leaves no old rows
    // beside its message.
    m_discs->clear();
    const QString shownFile = QDir::toNativeSeparators(m_catalogFile);
    if (!QFileInfo::exists(m_catalogFile)) {
        m_status->setText(text("CatalogNone", {shownFile}));
        return;
    }
    // Declared outside the try block: the Catalog object is gone at its end, and the rows are
    // built from this list.
    QList<CatalogDisc> discs;
    try {
        const Catalog catalog(m_catalogFile);
        discs = catalog.discs();
    } catch (const CatalogError &e) {
        m_status->setText(text("CatalogUnusable", {shownFile, e.message}));
        return;
    }
    const QLocale locale;
    // Read once, so that all rows are judged against the same moment.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int unchecked = 0;
    for (const CatalogDisc &d : std::as_const(discs)) {
        auto *row = new QTreeWidgetItem(m_discs);
        row->setText(DiscColumn, d.volumeId);
        // The recorded medium wins. Without one the form decides: folder, list, and anything else
        // counts as an image.
        row->setText(MediumColumn, d.medium.isEmpty() ? text(d.form == QLatin1String("folder") ? "DiscsFolder"
                                                              : d.form == QLatin1String("list") ? "DiscsList"
                                                                                                : "DiscsImage")
                                                       : d.medium);
        row->setText(WrittenColumn, dayText(d.written));
        row->setText(FilesColumn, locale.toString(d.fileCount));
        row->setText(BytesColumn, locale.toString(d.bytes));
        for (const int c : {FilesColumn, BytesColumn})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(CheckedColumn, d.checked > 0 ? dayText(d.checked) : text("DiscsNever"));
        QString state;
        // Only Good clears this, so never checked, damaged and stale discs are all set in bold and
        // counted. With 5 discs, one of each of those and 2 good, unchecked ends at 3.
        bool attention = true;
        switch (discCheckState(d, now)) {
        case DiscCheckState::Never:
            state = text("DiscsNeverChecked");
            break;
        case DiscCheckState::Damaged:
            state = text("DiscsDamaged", {locale.toString(d.checkBad)});
            break;
        case DiscCheckState::Stale:
            state = text("DiscsStale");
            break;
        case DiscCheckState::Good:
            state = text("DiscsGood");
            attention = false;
            break;
        }
        unchecked += attention ? 1 : 0;
        row->setText(StatusColumn, recordedText(d) + QStringLiteral(", ") + state);
        if (attention) {
            QFont bold = row->font(StatusColumn);
            bold.setBold(true);
            row->setFont(StatusColumn, bold);
        }
    }
    // Widths are fitted after the rows are in, since they depend on the contents.
    for (int c = 0; c < ColumnCount; ++c)
        m_discs->resizeColumnToContents(c);
    // Gives the arrow keys a row to start from.
    if (m_discs->topLevelItemCount() > 0)
        m_discs->setCurrentItem(m_discs->topLevelItem(0));
    m_status->setText(text("DiscsCount", {locale.toString(discs.size()), locale.toString(unchecked), shownFile}));
}

QString TDiscsDialog::rowsText() const
{
    QStringList lines;
    for (int i = 0; i < m_discs->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << m_discs->topLevelItem(i)->text(c);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}
