// tessapart-cli on a list file of 100,000 paths of files (1,000 folders, sizes
// up to 1 MB), onto cd700 as JSON: the whole process against `du -sb` over the
// same files, plus the plan's own time (the collating, measured in process on
// the same list). The goal: the program within 2 x du + plan. Figures and the
// ratio are printed at the end (below 1 = within the goal).
#include "BenchSupport.h"
#include "Elements.h"
#include "TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using benchsupport::runProgram;
using benchsupport::workDir;

QString work(const char *name)
{
    return workDir().filePath(QString::fromLatin1(name));
}

// The tree, the list file (as the window saves it) and the same paths
// separated by NUL for du --files0-from; made once per run.
void makeFixture()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    std::mt19937 random(1);
    QStringList paths;
    QByteArray zeroSeparated;
    for (int f = 0; f < 1000; ++f) {
        const QString folder = work("tree") + QStringLiteral("/top%1/folder%2").arg(f / 100).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < 100; ++i) {
            const QString path = folder + QStringLiteral("/file%1.bin").arg(i);
            const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0) {
                if (ftruncate(fd, off_t(random() % 1000000)) != 0)
                    perror("ftruncate");
                ::close(fd);
            }
            paths << path;
            zeroSeparated += QFile::encodeName(path) + '\0';
        }
    }
    QFile list(work("list.txt"));
    if (list.open(QIODevice::WriteOnly))
        list.write("\xFF\xFE" + EncodeUtf16LE(paths.join(QStringLiteral("\r\n"))));
    QFile zero(work("list0"));
    if (zero.open(QIODevice::WriteOnly))
        zero.write(zeroSeparated);
}

bool runCli()
{
    return runProgram(QStringLiteral(TESSAPART_CLI),
                      {QStringLiteral("--list"), work("list.txt"), QStringLiteral("--size"), QStringLiteral("cd700"),
                       QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("-o"), work("out.json")});
}

bool runDu()
{
    return runProgram(QStringLiteral("du"), {QStringLiteral("-sb"), QStringLiteral("--files0-from=") + work("list0")});
}

// The list read and measured once; each call times the run of the engine as
// the program does it after measuring.
qint64 planNanoseconds()
{
    static TElements *list = [] {
        auto *l = new TElements;
        l->LoadFromFile(work("list.txt"));
        l->DiskCapacity = 734003200;
        l->CalcSizes();
        return l;
    }();
    QElapsedTimer t;
    t.start();
    list->CollateStandard(0);
    list->Sort(smDiskAsc);
    list->CalcDisks();
    return t.nsecsElapsed();
}

void BM_CliJsonCd700(benchmark::State &state)
{
    makeFixture();
    runCli(); // warm the cache
    for (auto _ : state)
        if (!runCli())
            state.SkipWithError("tessapart-cli failed");
}
BENCHMARK(BM_CliJsonCd700)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DuSbSameFiles(benchmark::State &state)
{
    makeFixture();
    runDu();
    for (auto _ : state)
        if (!runDu())
            state.SkipWithError("du failed");
}
BENCHMARK(BM_DuSbSameFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PlanOnly(benchmark::State &state)
{
    makeFixture();
    for (auto _ : state)
        state.SetIterationTime(double(planNanoseconds()) / 1e9);
}
BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The same tree as 1,000 folder elements (--from-folder on each top folder),
// each measured by its own walk: against `du -sb` over the tree. Run with
// other processes busy beside it, the wall time shows what starting
// threads for every element would cost.
bool runCliFromFolders()
{
    QStringList arguments;
    for (int top = 0; top < 10; ++top)
        arguments << QStringLiteral("--from-folder") << work("tree") + QStringLiteral("/top%1").arg(top);
    arguments << QStringLiteral("--size") << QStringLiteral("dvd5") << QStringLiteral("-o") << work("folders.json");
    return runProgram(QStringLiteral(TESSAPART_CLI), arguments);
}

void BM_CliFromFolders(benchmark::State &state)
{
    makeFixture();
    runCliFromFolders();
    for (auto _ : state)
        if (!runCliFromFolders())
            state.SkipWithError("tessapart-cli failed");
}
BENCHMARK(BM_CliFromFolders)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DuSbTree(benchmark::State &state)
{
    makeFixture();
    const auto du = [] { return runProgram(QStringLiteral("du"), {QStringLiteral("-sb"), work("tree")}); };
    du();
    for (auto _ : state)
        if (!du())
            state.SkipWithError("du failed");
}
BENCHMARK(BM_DuSbTree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Medians of interleaved runs, so that all three see the same cache and load.
void printRatio()
{
    makeFixture();
    std::vector<double> cli, du, plan;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        runCli();
        cli.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        runDu();
        du.push_back(t.nsecsElapsed() / 1e6);
        plan.push_back(planNanoseconds() / 1e6);
    }
    for (auto *v : {&cli, &du, &plan})
        std::sort(v->begin(), v->end());
    const double c = cli[3], d = du[3], p = plan[3];
    std::printf("tessapart-cli %.0f ms; du -sb %.0f ms; plan %.0f ms; goal 2 x du + plan = %.0f ms; "
                "ratio %.2f (median of 7)\n",
                c, d, p, 2 * d + p, c / (2 * d + p));
}

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, printRatio);
}
