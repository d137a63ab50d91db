// Measuring and enumerating at 100,000 and 1,000,000 files. GetFolderSize is
// compared with `du -sb` on the same tree in the same run (warm cache); the
// ratios are printed at the end (below 1 = faster than du). The tree of a
// million files is made only when one of its benchmarks is selected
// (--benchmark_filter=Million).
#include "BenchTrees.h"
#include "Elements.h"
#include "FileSystem.h"
#include "FolderWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

using benchtrees::createFile;
using benchtrees::workDir;

const QString &tree()
{
    return benchtrees::hundredThousandTree();
}

bool g_millionMade = false;

const QString &millionTree()
{
    g_millionMade = true;
    return benchtrees::millionTree();
}

// One folder holding 100,000 entries directly.
const QString &flatFolder()
{
    static const QString root = [] {
        const QString r = workDir() + QStringLiteral("/flat");
        QDir().mkpath(r);
        for (int i = 0; i < 100000; ++i)
            createFile(r + QStringLiteral("/Entry %1.txt").arg(i), 0);
        return r;
    }();
    return root;
}

qint64 duBytes(const QString &path)
{
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sb"), path});
    du.waitForFinished(-1);
    return du.readAllStandardOutput().split('\t').value(0).toLongLong();
}

void BM_GetFolderSize(benchmark::State &state)
{
    const QString &root = tree();
    GetFolderSize(root); // warm the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFolderSize(root));
}
BENCHMARK(BM_GetFolderSize)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same walk on one thread: what the threads add.
void BM_GetFolderSizeOneThread(benchmark::State &state)
{
    const QString &root = tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderWalk(nullptr, 1).measure({root}));
}
BENCHMARK(BM_GetFolderSizeOneThread)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_DuSb(benchmark::State &state)
{
    const QString &root = tree();
    duBytes(root);
    for (auto _ : state)
        benchmark::DoNotOptimize(duBytes(root));
}
BENCHMARK(BM_DuSb)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GetFolderSizeMillion(benchmark::State &state)
{
    const QString &root = millionTree();
    GetFolderSize(root);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFolderSize(root));
}
BENCHMARK(BM_GetFolderSizeMillion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DuSbMillion(benchmark::State &state)
{
    const QString &root = millionTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(duBytes(root));
}
BENCHMARK(BM_DuSbMillion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AddFromFolder(benchmark::State &state)
{
    const QString &folder = flatFolder();
    for (auto _ : state) {
        TElements list;
        list.AddFromFolder(folder);
        if (list.Count() != 100000)
            state.SkipWithError("not every entry was added");
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFromFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same folder again: every entry is already held and nothing is added.
void BM_AddFromFolderAgain(benchmark::State &state)
{
    const QString &folder = flatFolder();
    TElements list;
    list.AddFromFolder(folder);
    for (auto _ : state) {
        list.AddFromFolder(folder);
        if (list.Count() != 100000)
            state.SkipWithError("an entry was added twice");
    }
}
BENCHMARK(BM_AddFromFolderAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// CPU time (user and system) used so far by this process, or by its
// finished children, in nanoseconds.
qint64 cpuNanoseconds(int who)
{
    struct rusage usage;
    getrusage(who, &usage);
    const auto ns = [](const timeval &t) { return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2] / 1e6;
}

// Medians of interleaved runs, so both see the same cache and load. Wall
// time is what the user waits; CPU time (all threads; du's as a child) shows
// the work done whatever else runs on the machine.
void printRatio(const QString &root, const char *label, int runs)
{
    std::vector<qint64> ours, du, oursCpu, duCpu;
    GetFolderSize(root);
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        qint64 cpu = cpuNanoseconds(RUSAGE_SELF);
        t.start();
        GetFolderSize(root);
        ours.push_back(t.nsecsElapsed());
        oursCpu.push_back(cpuNanoseconds(RUSAGE_SELF) - cpu);
        cpu = cpuNanoseconds(RUSAGE_CHILDREN);
        t.restart();
        duBytes(root);
        du.push_back(t.nsecsElapsed());
        duCpu.push_back(cpuNanoseconds(RUSAGE_CHILDREN) - cpu);
    }
    const double a = median(ours), b = median(du), ac = median(oursCpu), bc = median(duCpu);
    std::printf("%s: GetFolderSize %.1f ms, du -sb %.1f ms, ratio %.2f (wall, median of %d)\n", label, a, b,
                a / b, runs);
    std::printf("%s: GetFolderSize %.1f ms, du -sb %.1f ms, ratio %.2f (CPU time, median of %d)\n", label,
                ac, bc, ac / bc, runs);
    std::printf("%s: GetFolderSize %lld bytes; du -sb %lld bytes (du adds the folders' own sizes)\n",
                label, (long long)GetFolderSize(root), (long long)duBytes(root));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio(tree(), "100,000 files", 9);
    if (g_millionMade)
        printRatio(millionTree(), "1,000,000 files", 3);
    return 0;
}
