// Measuring and enumerating at 100,000 files. GetFolderSize is compared with
// `du -sb` on the same tree in the same run (warm cache); the ratio is printed
// at the end (below 1 = faster than du).
#include "Elements.h"
#include "FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void createFile(const QString &path, off_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) {
        if (size > 0 && ftruncate(fd, size) != 0)
            perror("ftruncate");
        ::close(fd);
    }
}

// 100,000 files in 1,000 folders (ten top folders of a hundred each), sparse
// files of random length; made once per run.
const QString &tree()
{
    static const QString root = [] {
        const QString r = workDir().path() + QStringLiteral("/tree");
        std::mt19937 random(1);
        for (int f = 0; f < 1000; ++f) {
            const QString folder = r + QStringLiteral("/top%1/folder%2").arg(f / 100).arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < 100; ++i)
                createFile(folder + QStringLiteral("/file%1.bin").arg(i), off_t(random() % 1000000));
        }
        return r;
    }();
    return root;
}

// One folder holding 100,000 entries directly.
const QString &flatFolder()
{
    static const QString root = [] {
        const QString r = workDir().path() + QStringLiteral("/flat");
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

void BM_DuSb(benchmark::State &state)
{
    const QString &root = tree();
    duBytes(root);
    for (auto _ : state)
        benchmark::DoNotOptimize(duBytes(root));
}
BENCHMARK(BM_DuSb)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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

// Medians of interleaved runs, so both see the same cache and load.
void printRatio()
{
    const QString &root = tree();
    std::vector<qint64> ours, du;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        GetFolderSize(root);
        ours.push_back(t.nsecsElapsed());
        t.restart();
        duBytes(root);
        du.push_back(t.nsecsElapsed());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(du.begin(), du.end());
    const double a = ours[ours.size() / 2] / 1e6;
    const double b = du[du.size() / 2] / 1e6;
    std::printf("GetFolderSize %.1f ms, du -sb %.1f ms, ratio %.2f (median of 9)\n", a, b, a / b);
    std::printf("GetFolderSize %lld bytes; du -sb %lld bytes (du adds the folders' own sizes)\n",
                (long long)GetFolderSize(root), (long long)duBytes(root));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio();
    return 0;
}
