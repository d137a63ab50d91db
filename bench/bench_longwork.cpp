// How long the window's event loop waits while the long commands run on
// 100,000 elements: a 10 ms timer ticks on the window's thread, and the
// longest gap between two ticks is the longest time the window did not
// answer. Each command runs once per benchmark iteration through its action,
// as the user starts it; counters: gap_ms (longest gap), gap_end_ms (when it
// ended, from the command's start), wall_ms, cpu_ms (the
// whole process, both threads), cpu_per_wall and peak_mb (the process's
// peak memory so far).
//
// The files are real: 100,000 small files in 1,000 folders, added as
// elements (or written to a list file), in a temporary folder. The
// MillionFiles benchmarks measure the ten top folders of a tree of 1,000,000
// sparse files (BenchTrees.h; set TESSAPART_BENCH_DIR to make it once and
// keep it); select them with --benchmark_filter=MillionFiles. The
// MillionElements benchmarks open a list file naming each of those files
// (made beside the tree once) and plan it: a million rows.
#include "BenchTrees.h"
#include "FileSystem.h"
#include "MainForm.h"
#include "StringTable.h"

#include <QAction>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <list>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int Folders = 1000;
constexpr int FilesEach = 100;

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Fixture {
    QTemporaryDir dir;
    QStringList paths;
    QString listFile;

    Fixture()
    {
        for (int f = 0; f < Folders; ++f) {
            const QString folder = dir.filePath(QStringLiteral("tree/d%1").arg(f));
            QDir().mkpath(folder);
            for (int i = 0; i < FilesEach; ++i) {
                const QString path = folder + QStringLiteral("/f%1").arg(i);
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray(1 + (f * 31 + i) % 4000, 'x'));
                paths << path;
            }
        }
        listFile = dir.filePath(QStringLiteral("list.txt"));
        QFile file(listFile);
        file.open(QIODevice::WriteOnly);
        file.write(paths.join(QStringLiteral("\r\n")).toUtf8());
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::unique_ptr<TMain> makeWindow()
{
    static QTemporaryDir appDir;
    // Every window's settings, kept to the end: they outlive their window.
    static std::list<TSettings> settings;
    auto w = std::make_unique<TMain>(settings.emplace_back(), appDir.path());
    w->Prompts.Error = [](QWidget *, const QString &message) { qWarning("%s", qPrintable(message)); };
    w->Prompts.SaveFile = [](QWidget *, const TFileDialogRequest &) {
        return fixture().dir.filePath(QStringLiteral("saved.txt"));
    };
    w->resize(740, 600);
    w->show();
    QApplication::processEvents();
    return w;
}

// Runs command while a 10 ms timer ticks; sets the counters.
void measure(benchmark::State &state, const std::function<void()> &prepare, const std::function<void()> &command)
{
    double gapMs = 0, gapEndMs = 0, wallMs = 0, cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        QApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longest = 0;
        qint64 longestEnd = 0;
        const auto tick = [&](qint64 now) {
            if (now - lastTick > longest) {
                longest = now - lastTick;
                longestEnd = now;
            }
            lastTick = now;
        };
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { tick(clock.nsecsElapsed()); });
        ticker.start(10);
        const double cpu0 = processCpuMs();
        clock.start();
        command();
        // Whatever the command left for the event loop (the report's layout, repaints).
        QApplication::processEvents();
        const qint64 end = clock.nsecsElapsed();
        tick(end);
        cpuMs = processCpuMs() - cpu0;
        wallMs = end / 1e6;
        gapMs = longest / 1e6;
        gapEndMs = longestEnd / 1e6;
        ticker.stop();
    }
    state.counters["gap_ms"] = gapMs;
    state.counters["gap_end_ms"] = gapEndMs; // when the longest gap ended, from the command's start
    state.counters["wall_ms"] = wallMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["cpu_per_wall"] = wallMs > 0 ? cpuMs / wallMs : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = usage.ru_maxrss / 1024.0; // of the whole process so far
}

void addAll(TMain &w)
{
    w.Elements().Clear();
    for (const QString &path : fixture().paths)
        w.Elements().Add(path);
    w.Elements().DiskCapacity = 734003200;
    w.Up();
}

void trigger(TMain &w, const char *name)
{
    w.findChild<QAction *>(QString::fromLatin1(name))->trigger();
}

void BM_GetSizes(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { addAll(*w); }, [&] { trigger(*w, "actGetSize"); });
}

// F9 to the report shown: measuring, collating, the Result tab.
void BM_CollateToReportShown(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { addAll(*w); }, [&] { trigger(*w, "actStart"); });
}

void BM_OpenList(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { w->Elements().Clear(); }, [&] { w->openListFile(fixture().listFile); });
}

void BM_SaveListAs(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { addAll(*w); }, [&] { trigger(*w, "actSaveListAs"); });
}

// 100,000 files dropped on the window.
void BM_Drop(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { w->Elements().Clear(); }, [&] { w->addPaths(fixture().paths); });
}

// The ten top folders of the tree of a million files, as the list; the
// first call reads the tree once, so that every measure finds a warm cache.
void addMillionTree(TMain &w)
{
    static const QString root = [] {
        const QString made = benchtrees::millionTree();
        GetFolderSize(made);
        return made;
    }();
    w.Elements().Clear();
    for (const QString &top : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        w.Elements().Add(root + u'/' + top);
    w.Elements().DiskCapacity = 734003200;
    w.Up();
}

void BM_GetSizesMillionFiles(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { addMillionTree(*w); }, [&] { trigger(*w, "actGetSize"); });
}

// Measuring dominates; the collating of ten elements is short.
void BM_CollateToReportShownMillionFiles(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state, [&] { addMillionTree(*w); }, [&] { trigger(*w, "actStart"); });
}

// A list file of every file of the tree of a million files, one element a
// line, made once beside the tree.
const QString &millionList()
{
    static const QString file = [] {
        const QString root = benchtrees::millionTree();
        const QString name = benchtrees::workDir() + QStringLiteral("/million-list.txt");
        if (!QFile::exists(name)) {
            QFile out(name + QStringLiteral(".part"));
            out.open(QIODevice::WriteOnly);
            for (int f = 0; f < 10000; ++f)
                for (int i = 0; i < 100; ++i)
                    out.write(QFile::encodeName(
                        root + QStringLiteral("/top%1/folder%2/file%3.bin\n").arg(f / 1000).arg(f).arg(i)));
            out.close();
            QFile::rename(name + QStringLiteral(".part"), name);
        }
        GetFolderSize(root); // a warm cache for every measure
        return name;
    }();
    return file;
}

void BM_OpenListMillionElements(benchmark::State &state)
{
    auto w = makeWindow();
    // The list file is made (and its tree read into the cache) before the clock starts.
    measure(state, [&] { w->Elements().Clear(); w->Up(); millionList(); }, [&] { w->openListFile(millionList()); });
}

// F9 on a million listed files: measuring, collating, the report.
void BM_CollateToReportShownMillionElements(benchmark::State &state)
{
    auto w = makeWindow();
    measure(state,
            [&] {
                w->Elements().Clear();
                w->openListFile(millionList());
                w->Elements().DiskCapacity = 734003200;
                w->Up();
            },
            [&] { trigger(*w, "actStart"); });
}

} // namespace

BENCHMARK(BM_GetSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollateToReportShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveListAs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetSizesMillionFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollateToReportShownMillionFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListMillionElements)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollateToReportShownMillionElements)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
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
    return 0;
}
