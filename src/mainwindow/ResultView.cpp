// The Result tab and the result commands: the report shown in OutWB, opened
// in the system's browser, or saved as HTML or text.
#include "MainForm.h"

#include "FileError.h"
#include "ResultReport.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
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

void TMain::CreateResultTab()
{
    tbsResult = Own(new QWidget(PageControl1));
    tbsResult->setObjectName(QStringLiteral("tbsResult"));
    PageControl1->addTab(tbsResult, QStringLiteral("Result"));
    OutWB = Own(new QTextBrowser(tbsResult));
    OutWB->setObjectName(QStringLiteral("OutWB"));
    OutWB->setOpenLinks(false);
    auto *fill = new QVBoxLayout(tbsResult);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(OutWB);
}

QString TMain::GenerateResult(bool html) const
{
    return ::GenerateResult(*m_elements, html, Settings.ShortNamesInResult);
}

void TMain::ShowBlankPage()
{
    OutWB->clear();
}

void TMain::LoadHtmlIntoView(const QString &html)
{
    // A QTextBrowser always has a document: loading replaces it whole.
    OutWB->setHtml(adaptForView(html));
}

void TMain::WriteResultFile(const QString &fileName, bool html) const
{
    const QString report = GenerateResult(html);
    if (report.isEmpty())
        return;
    QByteArray bytes;
    bytes.reserve(2 + report.size() * 2);
    bytes.append(char(0xFF)).append(char(0xFE));
    for (const QChar c : report)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));

    // Whole or nothing: a failed write leaves a previous file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TFileError::cannotCreate(fileName, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TFileError::cannotCreate(fileName, file.errorString());
}

void TMain::actRefreshResultExecute()
{
    LoadHtmlIntoView(GenerateResult(true));
}

void TMain::actResultInBrowserExecute()
{
    if (GenerateResult(true).isEmpty())
        return;
    const QString fileName = m_paths.resultPageFile();
    WriteResultFile(fileName, true);
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void TMain::actSaveResultAsHTMLExecute()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(QStringLiteral("HTML files (*.htm; *.html)|*.htm; *.html|All files (*.*)|*.*"),
                           QStringLiteral("htm")));
    if (!fileName.isEmpty())
        WriteResultFile(fileName, true);
}

void TMain::actSaveResultAsTextExecute()
{
    const QString fileName = Prompts.SaveFile(
        this, resultDialog(QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"), QStringLiteral("txt")));
    if (!fileName.isEmpty())
        WriteResultFile(fileName, false);
}
