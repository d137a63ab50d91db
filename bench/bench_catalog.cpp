// The archive catalog at its sizes: finding a part of a name among 1,000,000
// files on 400 discs (95th percentile of 1,000 random queries, in-process,
// and tessapart-cli --find end to end), recording a disc of 100,000 files,
// and the catalog's bytes per file; tessapart-cli --catalog-add of a mounted
// folder of 100,000 files against `du -sb` of it (goal: at most 1.5 x du,
// ratio printed at the end, median of interleaved runs).
//
// The million-file catalog is made once per run (or kept in
// TESSAPART_BENCH_DIR when set, as catalog-1M.sqlite).
#include "BenchSupport.h"
#include "Catalog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDiscs = 400;
constexpr int kFilesPerDisc = 2500;

// Names as a photo and document archive has them: month folders, camera
// names, some longer document names.
CatalogDisc benchDisc(int number, int files, const QString &label = QStringLiteral("ARCHIVE"))
{
    CatalogDisc disc;
    disc.setLabel = label;
    disc.number = number;
    disc.volumeId = QStringLiteral("%1_%2").arg(label).arg(number, 3, 10, QLatin1Char('0'));
    disc.medium = QStringLiteral("BD-R 25 GB");
    disc.form = QStringLiteral("image");
    disc.status = QString::fromLatin1(CatalogDisc::Verified);
    disc.written = 1700000000 + number * 86400;
    disc.imageBytes = 25'000'000'000;
    disc.sessionMd5 = QCryptographicHash::hash(disc.volumeId.toUtf8(), QCryptographicHash::Md5); // one disc each
    disc.files.reserve(files);
    for (int i = 0; i < files; ++i) {
        const qint64 serial = qint64(number) * files + i;
        const QString month = QStringLiteral("%1-%2 %3").arg(2000 + number / 12).arg(number % 12 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(i % 7 == 0 ? QStringLiteral("Family trip") : QStringLiteral("Photos"));
        const QString name = i % 5 == 0 ? QStringLiteral("Invoice %1 from the shop.pdf").arg(serial)
                                        : QStringLiteral("IMG_%1.JPG").arg(serial, 7, 10, QLatin1Char('0'));
        CatalogFile file;
        file.path = month + u'/' + name;
        file.original = QStringLiteral("/home/ann/Pictures/") + file.path;
        file.size = 1000 + serial * 7 % 5'000'000;
        file.mtime = 1600000000 + serial;
        file.md5 = QCryptographicHash::hash(QByteArray::number(serial), QCryptographicHash::Md5);
        disc.files.append(file);
    }
    return disc;
}

QString millionCatalog()
{
    const QByteArray kept = qgetenv("TESSAPART_BENCH_DIR");
    const QString path = (kept.isEmpty() ? benchsupport::workDir().path() : QString::fromLocal8Bit(kept))
                       + QStringLiteral("/catalog-1M.sqlite");
    if (!QFileInfo::exists(path)) {
        Catalog catalog(path);
        for (int n = 1; n <= kDiscs; ++n)
            catalog.recordDisc(benchDisc(n, kFilesPerDisc));
    }
    return path;
}

// Parts of names a user would type: a photo number, a document serial, a
// folder word; each hits at most a few files.
QStringList randomQueries(int count)
{
    QRandomGenerator random(28);
    QStringList queries;
    for (int i = 0; i < count; ++i) {
        const qint64 serial = random.bounded(kDiscs * kFilesPerDisc) + kFilesPerDisc;
        switch (i % 4) {
        case 0: queries << QStringLiteral("img_%1").arg(serial, 7, 10, QLatin1Char('0')); break;
        case 1: queries << QStringLiteral("%1.jpg").arg(serial, 7, 10, QLatin1Char('0')); break;
        case 2: queries << QStringLiteral("invoice %1").arg(serial); break;
        default: queries << QStringLiteral("IMG_%1*.jpg").arg(serial / 10, 6, 10, QLatin1Char('0')); break;
        }
    }
    return queries;
}

void BM_FindInMillion(benchmark::State &state)
{
    const Catalog catalog(millionCatalog());
    const QStringList queries = randomQueries(1000);
    std::vector<double> ms;
    qint64 found = 0;
    for (auto _ : state) {
        ms.clear();
        for (const QString &q : queries) {
            QElapsedTimer clock;
            clock.start();
            found += catalog.find(q).size();
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["bytes_per_file"] = double(QFileInfo(millionCatalog()).size()) / (kDiscs * kFilesPerDisc);
}
BENCHMARK(BM_FindInMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CliFindInMillion(benchmark::State &state)
{
    const QString path = millionCatalog();
    for (auto _ : state)
        benchsupport::runProgram(QStringLiteral(TESSAPART_CLI),
                                 {QStringLiteral("--catalog"), path, QStringLiteral("--find"), QStringLiteral("img_0500123")});
}
BENCHMARK(BM_CliFindInMillion)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Record100k(benchmark::State &state)
{
    const CatalogDisc disc = benchDisc(1, 100'000, QStringLiteral("BIG"));
    int run = 0;
    for (auto _ : state) {
        Catalog catalog(benchsupport::workDir().filePath(QStringLiteral("record-%1.sqlite").arg(run++)));
        catalog.recordDisc(disc);
    }
    state.counters["files_per_s"] = benchmark::Counter(100'000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Record100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A disc's folder as mounted: 1,000 folders of 100 files, sizes up to 1 MB
// (sparse), made once per run.
QString hundredThousandFolder()
{
    const QString root = benchsupport::workDir().filePath(QStringLiteral("DISC_001"));
    static bool made = false;
    if (made)
        return root;
    made = true;
    QRandomGenerator random(7);
    for (int f = 0; f < 1000; ++f) {
        const QString folder = root + QStringLiteral("/%1-%2/Photos %3").arg(2000 + f / 100).arg(f / 10 % 10).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < 100; ++i) {
            QFile file(folder + QStringLiteral("/IMG_%1.JPG").arg(f * 100 + i, 7, 10, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                file.resize(random.bounded(1'000'000));
        }
    }
    return root;
}

bool catalogAdd()
{
    static int run = 0;
    const QString catalog = benchsupport::workDir().filePath(QStringLiteral("add-%1.sqlite").arg(run++));
    const bool ok = benchsupport::runProgram(QStringLiteral(TESSAPART_CLI),
                                             {QStringLiteral("--catalog"), catalog, QStringLiteral("--catalog-add"),
                                              hundredThousandFolder()});
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(catalog + QLatin1String(suffix));
    return ok;
}

bool duSb()
{
    return benchsupport::runProgram(QStringLiteral("du"), {QStringLiteral("-sb"), hundredThousandFolder()});
}

void BM_CatalogAddFolder100k(benchmark::State &state)
{
    catalogAdd(); // warm the cache
    for (auto _ : state)
        if (!catalogAdd())
            state.SkipWithError("tessapart-cli --catalog-add failed");
}
BENCHMARK(BM_CatalogAddFolder100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DuSbFolder100k(benchmark::State &state)
{
    duSb();
    for (auto _ : state)
        if (!duSb())
            state.SkipWithError("du failed");
}
BENCHMARK(BM_DuSbFolder100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --catalog-add against du -sb, interleaved so that both see the same cache
// and load; only when the two benchmarks above were run.
void printRatio()
{
    if (!QFileInfo::exists(benchsupport::workDir().filePath(QStringLiteral("DISC_001"))))
        return;
    std::vector<double> add, du;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        catalogAdd();
        add.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        duSb();
        du.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(add.begin(), add.end());
    std::sort(du.begin(), du.end());
    std::printf("--catalog-add of 100,000 files %.0f ms; du -sb %.0f ms; ratio %.2f (goal at most 1.5, median of 5)\n",
                add[2], du[2], add[2] / du[2]);
}

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, printRatio);
}
