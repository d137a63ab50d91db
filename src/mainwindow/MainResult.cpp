// The result commands: the report shown in the Result tab, opened in the
// system's browser, or saved as HTML or text.
#include "MainForm.h"

#include "AppPaths.h"
#include "FileError.h"
#include "OpenWithSystem.h"
#include "ReportFile.h"
#include "ResultPage.h"
#include "ResultReport.h"
#include "WorkArea.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The save dialogs of the report: proposed name "Result", asking before an
// existing file is replaced.
TFileDialogRequest resultDialog(const QString &filter, const QString &suffix)
{
    TFileDialogRequest request;
    request.Filter = filter;
    request.DefaultSuffix = suffix;
    request.FileName = QStringLiteral("Result");
    request.ConfirmOverwrite = true;
    return request;
}

} // namespace

QString TMain::generateResult(bool html) const
{
    return ::GenerateResult(*m_elements, html, Settings.ShortNamesInResult);
}

void TMain::writeResultFile(const QString &fileName, bool html) const
{
    const QString report = generateResult(html);
    if (report.isEmpty())
        return;
    // Whole or nothing: a failed write leaves a previous file as it was.
    writeReportFile(fileName, reportFileBytes(report));
}

void TMain::refreshResult()
{
    m_resultPage->showReport(generateResult(true));
}

void TMain::showResultInBrowser()
{
    if (generateResult(true).isEmpty())
        return;
    const QString fileName = AppPaths(Settings.AppDir).resultPageFile();
    writeResultFile(fileName, true);
    OpenWithSystem(QUrl::fromLocalFile(fileName));
}

void TMain::saveResultAsHtml()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(QStringLiteral("HTML files (*.htm; *.html)|*.htm; *.html|All files (*.*)|*.*"),
                           QStringLiteral("htm")));
    if (!fileName.isEmpty())
        writeResultFile(fileName, true);
}

void TMain::saveResultAsText()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"), QStringLiteral("txt")));
    if (!fileName.isEmpty())
        writeResultFile(fileName, false);
}

// After a collating run that placed the elements: the report in the Result tab.
void TMain::showCollatedResult()
{
    m_resultPage->showReport(generateResult(true));
    m_workArea->showPage(0);
    Up();
}
