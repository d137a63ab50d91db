// The main window's refresh, the element table's paint and the Result tab's
// report with long lists.
// Each benchmark runs with 1,000 and with 100,000 elements: the table paints
// only the rows on screen and Up makes a few linear passes over the list, so
// the second figure should stay far below the 50 ms a refresh may take and
// grow much less than the list does.
#include "MainForm.h"
#include "MainGrid.h"
#include "ReportPage.h"
#include "ReportView.h"
#include "ResultReport.h"
#include "../tests/support/ListBuilder.h"

#include "StringTable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <vector>
#include <memory>

namespace {

// One shown window per list length, kept until the benchmarks end.
// Each window's settings, made before it and gone after it.
std::map<int, TSettings> settingsOf;
std::map<int, std::unique_ptr<TMain>> windows;

TMain &window(int count)
{
    static QTemporaryDir dir;
    auto &w = windows[count];
    if (w)
        return *w;
    const QString appDir = dir.filePath(QString::number(count));
    QDir().mkpath(appDir);
    w = std::make_unique<TMain>(settingsOf[count], appDir);
    // A benchmark has nobody to answer a message box.
    w->Prompts.Error = [](QWidget *, const QString &message) { qWarning("%s", qPrintable(message)); };
    w->resize(740, 600);
    w->show();
    QApplication::processEvents();

    TElements &list = w->Elements();
    list.DiskCapacity = 734003200;
    std::vector<testsupport::GivenElement> given(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        given[size_t(i)] = {1000 + qint64(i % 997) * 104729, 1 + i % 40, true, i % 7 == 0};
    testsupport::fillList(list, given, QStringLiteral("/home/user/data/"), QStringLiteral("file"), 6,
                          QStringLiteral(".bin"));
    list.SetCurrent(count / 2);
    w->Up();
    QApplication::processEvents();
    return *w;
}

int lengthOf(const benchmark::State &state)
{
    return int(state.range(0));
}

void BM_Up(benchmark::State &state)
{
    TMain &w = window(lengthOf(state));
    for (auto _ : state)
        w.Up();
}

// The reference for Up: the disk table it rebuilds, and the list's own
// selection sums, without any window.
void BM_ListPassesOfUp(benchmark::State &state)
{
    TElements &list = window(lengthOf(state)).Elements();
    for (auto _ : state) {
        list.CalcDisks();
        benchmark::DoNotOptimize(list.GetSelectedBytes() + list.GetSelectedCount());
    }
}

// The Down and Up keys in the table, in turn, so the cursor stays in place.
void cursorStep(TElements &list, bool &down)
{
    if (down)
        list.MoveNext(false);
    else
        list.MovePrior(false);
    down = !down;
}

// One cursor step, then the refresh.
void BM_CursorStepAndUp(benchmark::State &state)
{
    TMain &w = window(lengthOf(state));
    bool down = true;
    for (auto _ : state) {
        cursorStep(w.Elements(), down);
        w.Up();
    }
}

// "Invert selection" through its shortcut's command.
void BM_InvertSelectionCommand(benchmark::State &state)
{
    TMain &w = window(lengthOf(state));
    auto *invertSelection = w.findChild<QAction *>(QStringLiteral("actInvertSelection"));
    for (auto _ : state)
        invertSelection->trigger();
}

// A full paint of the visible table.
void BM_PaintVisibleTable(benchmark::State &state)
{
    TMain &w = window(lengthOf(state));
    const TMainGrid *table = w.findChild<TMainGrid *>(QStringLiteral("MainGrid"));
    QWidget *viewport = table->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        viewport->render(&image);
    state.counters["rows"] = table->VisibleRowCount();
}

// A cursor step as the user sees it: the command, Up, and every repaint it
// asks for (table, status line, Assistant chart and disk list).
void BM_CursorStepUpAndRepaint(benchmark::State &state)
{
    TMain &w = window(lengthOf(state));
    bool down = true;
    for (auto _ : state) {
        cursorStep(w.Elements(), down);
        w.Up();
        QApplication::processEvents();
    }
}

// The Result tab of the list's disk table (40 disks): the report's HTML
// generated, read into rows, and shown (rows laid out, the visible ones
// painted); the rich-text layout the tab used before, as the reference.
QString reportOf(int count)
{
    TElements &list = window(count).Elements();
    list.CalcDisks();
    return GenerateResult(list, true, false);
}

void BM_GenerateReport(benchmark::State &state)
{
    TElements &list = window(lengthOf(state)).Elements();
    list.CalcDisks();
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateResult(list, true, false));
}

void BM_ReadReportRows(benchmark::State &state)
{
    const QString html = reportOf(lengthOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseReportPage(html));
    state.counters["html_chars"] = double(html.size());
}

void BM_ShowReportRows(benchmark::State &state)
{
    const TReportPage page = ParseReportPage(reportOf(lengthOf(state)));
    TReportView view;
    view.resize(740, 500);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setPage(page);
        view.viewport()->render(&image);
    }
    state.counters["rows"] = double(page.Rows.size());
}

void BM_RichTextReportLayout(benchmark::State &state)
{
    const QString html = reportOf(lengthOf(state));
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        document.setTextWidth(740);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}

} // namespace

BENCHMARK(BM_GenerateReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReportRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowReportRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichTextReportLayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPassesOfUp)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Up)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorStepAndUp)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertSelectionCommand)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintVisibleTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorStepUpAndRepaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Windows are drawn offscreen; must be set before the application exists.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The windows set it up from their languages folders, as the program does.
    TLocalization localization;
    const TLocalizationScope localizationScope(localization);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows.clear(); // while the application still exists
    return 0;
}
