// Collating speed: both methods on large lists, and the plain step-by-step
// walks (tests/model/CollateReference.h) on the list where they finish
// quickly, for the speed-up. Every run starts from the list in name order, as
// a list built by hand would be; Sort(3) is part of the measured run.
#include "../tests/model/CollateReference.h"
#include "Elements.h"
#include "../tests/support/ListBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr qint64 kCd700 = 734003200;
constexpr qint64 kDvd5 = 4699500000;

enum class Sizes { LogUniform100k, Photos5k };

// The standard method's hard inputs, n elements each: sizes of 10 to 100 MB
// to the byte; distinct primes from 10 MB on; sizes just over a third of a CD.
enum class Hard { Random10To100MB, Primes10MB, OverAThird };

std::vector<qint64> hardSizes(Hard kind, int n)
{
    std::vector<qint64> out;
    std::mt19937_64 rng(int(kind) + 11);
    if (kind == Hard::Random10To100MB) {
        std::uniform_int_distribution<qint64> bytes(10000000, 100000000);
        for (int i = 0; i < n; ++i)
            out.push_back(bytes(rng));
    } else if (kind == Hard::Primes10MB) {
        for (qint64 v = 10000001; int(out.size()) < n; v += 2) {
            bool prime = true;
            for (qint64 d = 3; d * d <= v && prime; d += 2)
                prime = v % d != 0;
            if (prime)
                out.push_back(v);
        }
        std::shuffle(out.begin(), out.end(), rng);
    } else {
        std::uniform_int_distribution<qint64> over(1, 1000000);
        for (int i = 0; i < n; ++i)
            out.push_back(kCd700 / 3 + over(rng));
    }
    return out;
}

// 100,000 files of 1 KB to 1 MB, log-uniform; or 5,000 photos, log-normal
// around 4 MB.
const std::vector<qint64> &sizes(Sizes kind)
{
    static std::map<Sizes, std::vector<qint64>> cache;
    auto &out = cache[kind];
    if (!out.empty())
        return out;
    std::mt19937_64 rng(kind == Sizes::LogUniform100k ? 1 : 2);
    if (kind == Sizes::LogUniform100k) {
        std::uniform_real_distribution<double> exponent(std::log(1024.0), std::log(1048576.0));
        for (int i = 0; i < 100000; ++i)
            out.push_back(qint64(std::exp(exponent(rng))));
    } else {
        std::lognormal_distribution<double> photo(std::log(4.0 * 1048576), 0.5);
        for (int i = 0; i < 5000; ++i)
            out.push_back(qint64(photo(rng)));
    }
    return out;
}

void build(TElements &list, const std::vector<qint64> &bytes, qint64 capacity)
{
    std::vector<testsupport::GivenElement> given(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        given[i].bytes = bytes[i];
    testsupport::fillList(list, given, QStringLiteral("/home/user/Pictures/"), QStringLiteral("IMG_"), 6,
                          QStringLiteral(".JPG"));
    list.DiskCapacity = capacity;
    list.Sort(smNameAsc);
}

void build(TElements &list, Sizes kind, qint64 capacity)
{
    build(list, sizes(kind), capacity);
}

std::vector<int> disks(const TElements &list)
{
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.GetElement(i)->DiskNo);
    return out;
}

using Run = void (*)(TElements &);

void runs(benchmark::State &state, Sizes kind, qint64 capacity, Run run)
{
    TElements list;
    build(list, kind, capacity);
    for (auto _ : state) {
        state.PauseTiming();
        list.Sort(smNameAsc);
        state.ResumeTiming();
        run(list);
        benchmark::DoNotOptimize(list.UsedDiskCount);
    }
    state.counters["disks"] = list.UsedDiskCount;
}

// Both ways must agree before their speeds mean anything.
void checked(benchmark::State &state, Sizes kind, qint64 capacity, Run run, Run plain)
{
    TElements mine;
    TElements theirs;
    build(mine, kind, capacity);
    build(theirs, kind, capacity);
    run(mine);
    plain(theirs);
    if (disks(mine) != disks(theirs)) {
        state.SkipWithError("results differ from the plain walk");
        return;
    }
    runs(state, kind, capacity, run);
}

void standard(TElements &l) { l.CollateStandard(0); }
void fast(TElements &l) { l.CollateFast(0); }
void ordered(TElements &l) { l.CollateOrdered(0); }
void plainStandard(TElements &l) { reference::collateStandard(l, 0); }
void plainFast(TElements &l) { reference::collateFast(l, 0); }
void plainOrdered(TElements &l) { reference::collateOrdered(l, 0); }
void sortOnly(TElements &l) { l.Sort(smSizeDesc); }

// One hard input at the size given by the benchmark's argument, through the
// standard method. Unchecked here: the plain walk would take hours at these
// sizes; the property tests hold the exact results on these shapes when small.
void hard(benchmark::State &state, Hard kind)
{
    const auto bytes = hardSizes(kind, int(state.range(0)));
    TElements list;
    build(list, bytes, kCd700);
    for (auto _ : state) {
        state.PauseTiming();
        list.Sort(smNameAsc);
        state.ResumeTiming();
        list.CollateStandard(0);
        benchmark::DoNotOptimize(list.UsedDiskCount);
    }
    state.counters["disks"] = list.UsedDiskCount;
}

} // namespace

// clang-format off
BENCHMARK_CAPTURE(hard, Random10To100MB, Hard::Random10To100MB)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(hard, Primes10MB, Hard::Primes10MB)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(hard, OverAThird, Hard::OverAThird)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(runs, SortBySizeOnly_100k, Sizes::LogUniform100k, kCd700, sortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, Standard_100k_CD700, Sizes::LogUniform100k, kCd700, standard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, Standard_100k_DVD5, Sizes::LogUniform100k, kDvd5, standard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checked, Fast_100k_CD700, Sizes::LogUniform100k, kCd700, fast, plainFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checked, Fast_100k_DVD5, Sizes::LogUniform100k, kDvd5, fast, plainFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checked, Ordered_100k_CD700, Sizes::LogUniform100k, kCd700, ordered, plainOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, PlainFast_100k_CD700, Sizes::LogUniform100k, kCd700, plainFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, PlainFast_100k_DVD5, Sizes::LogUniform100k, kDvd5, plainFast)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(checked, Standard_Photos5k_CD700, Sizes::Photos5k, kCd700, standard, plainStandard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checked, Standard_Photos5k_DVD5, Sizes::Photos5k, kDvd5, standard, plainStandard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, PlainStandard_Photos5k_CD700, Sizes::Photos5k, kCd700, plainStandard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, PlainStandard_Photos5k_DVD5, Sizes::Photos5k, kDvd5, plainStandard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checked, Fast_Photos5k_CD700, Sizes::Photos5k, kCd700, fast, plainFast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runs, PlainFast_Photos5k_CD700, Sizes::Photos5k, kCd700, plainFast)->Unit(benchmark::kMillisecond);
// clang-format on

BENCHMARK_MAIN();
