// The Result tab and the result commands.
#include "MainForm.h"

#include <QTabWidget>
#include <QTextBrowser>

void TMain::CreateResultTab()
{
    tbsResult = Own(new QWidget(PageControl1));
    tbsResult->setObjectName(QStringLiteral("tbsResult"));
    PageControl1->addTab(tbsResult, QStringLiteral("Result"));
    OutWB = Own(new QTextBrowser(tbsResult));
    OutWB->setObjectName(QStringLiteral("OutWB"));
}

QString TMain::GenerateResult(bool) const { return QString(); }
void TMain::ShowBlankPage() {}
void TMain::LoadHtmlIntoView(const QString &) {}
void TMain::WriteResultFile(const QString &, bool) const {}
void TMain::actRefreshResultExecute() {}
void TMain::actResultInBrowserExecute() {}
void TMain::actSaveResultAsHTMLExecute() {}
void TMain::actSaveResultAsTextExecute() {}
