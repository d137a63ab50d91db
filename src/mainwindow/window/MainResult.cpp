// The result commands: the report shown in the Result tab, opened in the
// system's browser, or saved as HTML or text.
#include "MainForm.h"

#include "AppPaths.h"
#include "DialogFolders.h"
#include "FileError.h"
#include "MediumReport.h"
#include "OpenWithSystem.h"
#include "ReportFile.h"
#include "ResultPage.h"
#include "ResultReport.h"
#include "StringTable.h"
#include "WorkArea.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace {

// The save dialogs of the report: proposed name "Result", asking before an
// existing file is replaced.
TFileDialogRequest resultDialog(const TSettings &settings, const QString &filter, const QString &suffix)
{
    TFileDialogRequest request;
    request.Filter = filter;
    request.DefaultSuffix = suffix;
    request.FileName = QStringLiteral("Result");
    request.Folder = DialogFolder(settings, DialogPurpose::Reports);
    request.ConfirmOverwrite = true;
    return request;
}

} // namespace

QString TMain::generateResult(bool html) const
{
    const QString method = m_lastRun.keptOrder() ? LocalText(QStringLiteral("KeepOrderMethod")) : QString();
    return ::GenerateResult(*m_elements, html, m_settings.ShortNamesInResult, m_lastRun.mediumReport(), method, nullptr,
                            nullptr, &m_lastRun.ParityImages);
}

void TMain::writeResultFile(const QString &fileName, bool html) const
{
    runReportWork([&] {
        const QString report = generateResult(html);
        if (report.isEmpty())
            return;
        // Whole or nothing: a failed write leaves a previous file as it was.
        // The text form applies to the text report only: an HTML page names
        // its own encoding.
        const TTextForm form = !html && m_settings.UnixText ? TTextForm::Utf8Lf : TTextForm::Utf16Crlf;
        writeReportFile(fileName, reportFileBytes(report, form));
    });
}

void TMain::refreshResult()
{
    showReportPage();
}

void TMain::showResultInBrowser()
{
    const QString fileName = m_paths.resultPageFile();
    bool written = false;
    runReportWork([&] {
        const QString report = generateResult(true);
        if (report.isEmpty())
            return;
        writeReportFile(fileName, reportFileBytes(report));
        written = true;
    });
    if (written)
        OpenWithSystem(QUrl::fromLocalFile(fileName));
}

void TMain::saveResultAsHtml()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(m_settings, QStringLiteral("HTML files (*.htm; *.html)|*.htm; *.html|All files (*.*)|*.*"),
                           QStringLiteral("htm")));
    if (fileName.isEmpty())
        return;
    RememberDialogFolder(m_settings, DialogPurpose::Reports, fileName);
    keepSettings();
    writeResultFile(fileName, true);
}

void TMain::saveResultAsText()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(m_settings, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"), QStringLiteral("txt")));
    if (fileName.isEmpty())
        return;
    RememberDialogFolder(m_settings, DialogPurpose::Reports, fileName);
    keepSettings();
    writeResultFile(fileName, false);
}

void TMain::showMediumStatus()
{
    const TMediumReport *medium = m_lastRun.mediumReport();
    m_mediumStatus->setText(medium ? MediumFitStatus(*medium) : QString());
    const bool fits = !medium || std::all_of(medium->Disks.begin(), medium->Disks.end(),
                                             [](const TDiskImageSize &d) { return d.Fits; });
    m_mediumStatus->setStyleSheet(fits ? QString() : QStringLiteral("color: #C00000; font-weight: bold"));
}

void TMain::dropOutdatedResult()
{
    if (!m_shownPlan || *m_shownPlan == m_figures.Plan)
        return;
    m_shownPlan.reset();
    m_commands->forgetRun();
    m_resultPage->showBlankPage();
    showMediumStatus();
}

// After a collating run that placed the elements: the report in the Result tab.
// On a medium, the status line says whether every disk fits, in red when not.
void TMain::showCollatedResult()
{
    m_shownPlan = m_figuresReady ? m_figures.Plan : TPlanStamp::of(*m_elements, m_settings);
    showMediumStatus();
    showReportPage();
    m_workArea->showPage(0);
    Up();
}
