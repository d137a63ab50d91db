/*
 * Hosts a single report view that fills the page, and passes blank, parsed and ready-made pages on
 * to it. The view holds the page data; nothing is kept here.
 */
#include "ResultPage.h"

#include "ReportPage.h"
#include "ReportView.h"

#include <QVBoxLayout>

TResultPage::TResultPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsResult"));
    m_view = new TReportView(this);
    m_view->setObjectName(QStringLiteral("OutWB"));
    // Files dropped on the view are the window's drop.
    m_view->setAcceptDrops(false);
    // The viewport is a widget of its own, so it has to decline drops separately.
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
    m_view->setPage(ParseReportPage(html));
}

TReportPage TResultPage::takePage()
{
    return m_view->takePage();
}

void TResultPage::showPage(TReportPage page)
{
    m_view->setPage(std::move(page));
}
