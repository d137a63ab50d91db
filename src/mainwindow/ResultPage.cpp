#include "ResultPage.h"

#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// QTextBrowser gives an empty table cell the height of a line of text, so the
// report's thin separator rows (an empty cell of height "0") would come out as
// thick bars. For the view only, such cells get a 1-pixel font and no content
// height of their own, which draws them as the thin rule a browser shows. The
// report text itself (files, external browser) is never changed.
QString adaptForView(const QString &html)
{
    static const QRegularExpression emptyZeroHeightCell(
        QStringLiteral("<td([^>]*\\bheight=\"0\"[^>]*)></td>"), QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    out.replace(emptyZeroHeightCell, QStringLiteral("<td\\1 style=\"font-size:1px\"></td>"));
    return out;
}

} // namespace

TResultPage::TResultPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsResult"));
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("OutWB"));
    m_view->setOpenLinks(false);
    // Files dropped on the view are the window's drop, not text.
    m_view->setAcceptDrops(false);
    m_view->viewport()->setAcceptDrops(false);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_view);
}

QList<QObject *> TResultPage::localizedElements() const
{
    return {const_cast<TResultPage *>(this), m_view};
}

void TResultPage::showBlankPage()
{
    m_view->clear();
}

void TResultPage::showReport(const QString &html)
{
    // A QTextBrowser always has a document: loading replaces it whole.
    m_view->setHtml(adaptForView(html));
}
