// The report built and written on the worker: generating the report of
// 100,000 elements and reading it into rows takes a second or more.
#include "MainForm.h"

#include "ReportPage.h"
#include "ResultPage.h"
#include "StringTable.h"
#include "WorkRunner.h"

void TMain::runReportWork(const std::function<void()> &work) const
{
    TWorkRunner *runner = m_commands->runner();
    if (runner->busy()) {
        work();
        return;
    }
    // No Cancel: the report is built whole or not at all, in a few seconds at most.
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressReport"));
    job.work = [&work] {
        work();
        return true;
    };
    runner->run(job);
}

void TMain::showReportPage()
{
    // The page shown is freed on the worker too, before the new one is made.
    TReportPage page = m_resultPage->takePage();
    runReportWork([&] {
        page = TReportPage();
        page = ParseReportPage(generateResult(true));
    });
    m_resultPage->showPage(std::move(page));
}
