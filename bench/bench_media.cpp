// Planning onto real media: 100,000 elements of 1 KB-1 MB (uniform) on
// BD-R 25 GB and CD-R 80 min, in bytes and with on-disc sizes (each run
// starts from the list in name order, as the collating benchmarks do, put
// back element by element: sorting by name again between runs would leave
// the heap differently for the two kinds of run, which then pay for fresh
// pages unevenly); the
// exact size check of every disk of the on-disc plan; and, once, xorriso's
// -print-size on the same disks, made of sparse files, for comparison.
#include "CapturedTrees.h"
#include "DiscFixtures.h"
#include "DiscMedium.h"
#include "DiscPlanner.h"
#include "DiskImageCheck.h"
#include "Elements.h"
#include "../tests/support/ListBuilder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int kElements = 100000;

std::vector<qint64> sizes()
{
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<qint64> size(1000, 1000000);
    std::vector<qint64> out;
    for (int i = 0; i < kElements; ++i)
        out.push_back(size(rng));
    return out;
}

// The elements as measured files below folder (which need not exist for planning).
void build(TElements &list, const QString &folder)
{
    const auto bytes = sizes();
    std::vector<testsupport::GivenElement> given(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        given[i].bytes = bytes[i];
    testsupport::fillList(list, given, folder + QLatin1Char('/'), QStringLiteral("file "), 6, QStringLiteral(".dat"));
    list.Sort(smNameAsc);
}

const TDiscMedium *medium(const char *key)
{
    return FindDiscMedium(QString::fromLatin1(key));
}

// Puts the list's elements back in the given order, as sorted by name.
void restoreNameOrder(TElements &list, const std::vector<TElement *> &byName)
{
    for (auto &owned : list.Items)
        (void)owned.release();
    list.Items.clear();
    for (TElement *e : byName)
        list.Items.emplace_back(e);
    list.SortMode = smNameAsc;
}

void plan(benchmark::State &state, const char *mediumKey, bool onDisc)
{
    TElements list;
    build(list, QStringLiteral("/home/user/data"));
    std::vector<TElement *> byName;
    for (const auto &e : list.Items)
        byName.push_back(e.get());
    const TDiscMedium *m = medium(mediumKey);
    const TPlanTarget target{onDisc ? m : nullptr, m->bytes(), DiskPlacement::AtRoot};
    CapturedTrees contents;
    for (auto _ : state) {
        state.PauseTiming();
        restoreNameOrder(list, byName);
        state.ResumeTiming();
        PlanDisks(list, target, &TElements::CollateStandard, 0, contents);
        benchmark::DoNotOptimize(list.UsedDiskCount);
    }
    state.counters["disks"] = list.UsedDiskCount;
}

void checkDisks(benchmark::State &state, const char *mediumKey)
{
    TElements list;
    build(list, QStringLiteral("/home/user/data"));
    const TDiscMedium *m = medium(mediumKey);
    CapturedTrees contents;
    PlanDisks(list, {m, 0, DiskPlacement::AtRoot}, &TElements::CollateStandard, 0, contents);
    int fitting = 0;
    for (auto _ : state) {
        const auto checks = CheckDiskImages(list, contents, m->bytes());
        fitting = int(std::count_if(checks.begin(), checks.end(), [](const TDiskImageSize &d) { return d.Fits; }));
    }
    state.counters["disks"] = list.UsedDiskCount;
    state.counters["fitting"] = fitting;
}

// xorriso -print-size on every disk of the BD-R 25 GB plan, the files made
// sparse in a temporary folder (not timed).
void xorrisoPrintSize(benchmark::State &state)
{
    QTemporaryDir dir;
    TElements list;
    build(list, dir.path());
    for (const auto &e : list.Items)
        discfixtures::makeFile(e->Items[0].Path, e->Bytes);
    const TDiscMedium *m = medium("MediumBdr25");
    CapturedTrees contents;
    PlanDisks(list, {m, 0, DiskPlacement::AtRoot}, &TElements::CollateStandard, 0, contents);
    qint64 sectors = 0;
    for (auto _ : state) {
        for (int i = 0; i < list.UsedDiskCount; ++i) {
            QStringList paths;
            for (const TElement *e : list.Disks[size_t(4 + i)].Members)
                paths << e->Items[0].Path;
            sectors += discfixtures::xorrisoSectors(paths, discfixtures::Xorriso::PrintSize);
        }
    }
    state.counters["disks"] = list.UsedDiskCount;
    state.counters["sectors"] = double(sectors);
}

} // namespace

// clang-format off
BENCHMARK_CAPTURE(plan, Bytes_100k_BDR25, "MediumBdr25", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plan, OnDisc_100k_BDR25, "MediumBdr25", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plan, Bytes_100k_CDR80, "MediumCdr80", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plan, OnDisc_100k_CDR80, "MediumCdr80", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkDisks, ExactSizes_100k_BDR25, "MediumBdr25")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkDisks, ExactSizes_100k_CDR80, "MediumCdr80")->Unit(benchmark::kMillisecond);
BENCHMARK(xorrisoPrintSize)->Name("XorrisoPrintSize_100k_BDR25")->Unit(benchmark::kMillisecond)->Iterations(1);
// clang-format on

BENCHMARK_MAIN();
