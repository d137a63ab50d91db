// The element list at 100,000 elements: adding dropped paths, sorting in every
// mode. Figures are absolute times; the limits to keep are "well under 2 s"
// for the adds and "under 1 s" per sort.
#include "Elements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <random>

namespace {

constexpr int Count = 100000;

// 100,000 existing empty files in 100 folders, made once per run: what a drop
// of that many files hands to Add.
const QStringList &droppedFiles()
{
    static QTemporaryDir dir;
    static const QStringList files = [] {
        QStringList out;
        for (int f = 0; f < 100; ++f) {
            const QString folder = dir.path() + QStringLiteral("/Folder %1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < Count / 100; ++i) {
                const QString path = folder + QStringLiteral("/Track %1 - Ünïcode.mp3").arg(i);
                const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
                if (fd >= 0)
                    ::close(fd);
                out << path;
            }
        }
        return out;
    }();
    return files;
}

void BM_Add(benchmark::State &state)
{
    const QStringList &files = droppedFiles();
    for (auto _ : state) {
        TElements list;
        for (const QString &path : files)
            list.Add(path);
        if (list.Count() != Count)
            state.SkipWithError("not every path was added");
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond)->Iterations(3);

// Dropping the same 100,000 files again: every Add finds its path.
void BM_AddAgain(benchmark::State &state)
{
    const QStringList &files = droppedFiles();
    TElements list;
    for (const QString &path : files)
        list.Add(path);
    for (auto _ : state) {
        for (const QString &path : files)
            list.Add(path);
        if (list.Count() != Count)
            state.SkipWithError("a path was added twice");
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_AddAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list rich in equal sizes, equal disk numbers and names differing only by case.
std::unique_ptr<TElements> makeSortList()
{
    auto list = std::make_unique<TElements>();
    std::mt19937 random(42);
    list->SetCount(Count);
    for (auto &element : list->Items) {
        const unsigned n = random() % 30000;
        QString path = QStringLiteral("/media/Archive %1/file %2.dat").arg(n % 97).arg(n);
        if (random() % 2)
            path = path.toUpper();
        element->Items.push_back(TItem{path, path.mid(path.lastIndexOf(u'/') + 1), -1, 0x80});
        if (random() % 10 == 0)
            element->Items.push_back(TItem{path + QStringLiteral(".b"), QStringLiteral("x"), -1, 0x80});
        element->Bytes = qint64(random() % 2000) * 1024 - 1;
        element->DiskNo = int(random() % 40) - 3;
    }
    return list;
}

void BM_Sort(benchmark::State &state)
{
    const int mode = int(state.range(0));
    auto list = makeSortList();
    std::vector<TElement *> initial;
    for (const auto &element : list->Items)
        initial.push_back(element.get());
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the starting order; the list keeps owning the same elements.
        for (auto &slot : list->Items)
            (void)slot.release();
        for (size_t i = 0; i < initial.size(); ++i)
            list->Items[i].reset(initial[i]);
        state.ResumeTiming();
        list->Sort(mode);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Sort)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// A size sort repeated on a list already in that order (CalcSizes does this).
void BM_SortAgain(benchmark::State &state)
{
    auto list = makeSortList();
    list->Sort(smSizeDesc);
    for (auto _ : state)
        list->Sort(smSizeDesc);
}
BENCHMARK(BM_SortAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
