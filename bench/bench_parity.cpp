// Parity across the discs of a set: Reed-Solomon encoding from memory (ISA-L,
// one core), the whole encoder on files (reading, sector CRCs, MD5s, parity
// written), a lost image rebuilt, and a set of 10 data images written with 2
// parity images against the same 10 images alone (wall and CPU seconds, runs
// taking turns). Figures in MB/s of data encoded or of image rebuilt; files
// of 64 MiB per image, read from the page cache.
#include "BenchSupport.h"

#include "DiskWriteControl.h"
#include "DiskWriteJob.h"
#include "ParityEncoder.h"
#include "ParityRepair.h"
#include "ParitySetWriter.h"
#include "ReedSolomonCode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <memory>
#include <vector>

namespace {

constexpr qint64 kImageBytes = 64 << 20;

void Encode(benchmark::State &state)
{
    const int n = int(state.range(0)), k = int(state.range(1));
    const int len = 1 << 20;
    const ReedSolomonCode code(n, k);
    std::vector<std::vector<uint8_t>> shards(size_t(n + k), std::vector<uint8_t>(len));
    std::vector<uint8_t *> ptrs;
    QRandomGenerator random(1);
    for (auto &s : shards) {
        random.fillRange(reinterpret_cast<quint32 *>(s.data()), len / 4);
        ptrs.push_back(s.data());
    }
    for (auto _ : state) {
        code.encode(len, ptrs.data(), ptrs.data() + n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(n) * len);
}
BENCHMARK(Encode)->Args({10, 2})->Args({10, 3})->Args({20, 8})->Unit(benchmark::kMillisecond);

// A set of n data images of random bytes in the work folder, made once.
const QList<ParityEncoder::DataImage> &dataImages(int n)
{
    static QList<ParityEncoder::DataImage> images;
    if (images.size() >= n)
        return images;
    QByteArray bytes(kImageBytes, Qt::Uninitialized);
    QRandomGenerator random(2);
    for (int i = int(images.size()); i < n; ++i) {
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        const QString path = benchsupport::workDir().filePath(QStringLiteral("data%1.iso").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        images.append({path, QStringLiteral("data%1.iso").arg(i), QStringLiteral("DATA_%1").arg(i), {}});
    }
    return images;
}

std::vector<int> newFiles(int count, const QString &stem)
{
    std::vector<int> fds;
    for (int j = 0; j < count; ++j) {
        const QString path = benchsupport::workDir().filePath(QStringLiteral("%1%2").arg(stem).arg(j));
        fds.push_back(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644));
    }
    return fds;
}

ParitySet makeSet(int n, int k)
{
    ParitySet set;
    set.id = QStringLiteral("bench");
    for (int i = 0; i < n + k; ++i)
        set.shards.append({i >= n, QStringLiteral("p%1").arg(i), QString(), 0, QByteArray()});
    const auto images = dataImages(n).mid(0, n);
    const std::vector<int> fds = newFiles(k, QStringLiteral("parity"));
    QString error;
    ParityEncoder::encode(images, fds, &set, &error);
    for (int fd : fds)
        ::close(fd);
    return set;
}

// Everything the encoder does per byte: read, CRC, MD5, encode, write.
void EncoderOnFiles(benchmark::State &state)
{
    const int n = int(state.range(0)), k = int(state.range(1));
    const auto images = dataImages(n).mid(0, n);
    for (auto _ : state) {
        ParitySet set;
        set.id = QStringLiteral("bench");
        const std::vector<int> fds = newFiles(k, QStringLiteral("parity"));
        QString error;
        if (!ParityEncoder::encode(images, fds, &set, &error))
            state.SkipWithError(error.toUtf8().constData());
        for (int fd : fds)
            ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * qint64(n) * kImageBytes);
}
BENCHMARK(EncoderOnFiles)->Args({10, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

// k images lost (the first ones) and rebuilt from the others: bytes of
// rebuilt image per second, every check included.
void Rebuild(benchmark::State &state)
{
    const int n = int(state.range(0)), k = int(state.range(1));
    const ParitySet set = makeSet(n, k);
    std::vector<ShardFile> shards;
    for (int i = 0; i < n + k; ++i) {
        QString error;
        shards.push_back(i < k ? ShardFile()
                               : ShardFile::open(i < n ? dataImages(n)[i].path
                                                       : benchsupport::workDir().filePath(QStringLiteral("parity%1").arg(i - n)),
                                                 &error));
    }
    std::vector<int> targets;
    for (int i = 0; i < k; ++i)
        targets.push_back(i);
    const ParityRepair repair(set, shards);
    for (auto _ : state) {
        const std::vector<int> fds = newFiles(k, QStringLiteral("rebuilt"));
        ParityRepair::Outcome outcome;
        QString error;
        if (!repair.rebuild(targets, fds, &outcome, &error) || outcome.md5s[0] != set.shards[0].md5)
            state.SkipWithError("rebuild failed");
        for (int fd : fds)
            ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * qint64(k) * kImageBytes);
}
BENCHMARK(Rebuild)->Args({10, 1})->Args({10, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU seconds of every thread of this process so far.
double cpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The fastest run of each kind, and the sum of the ratios of runs taking turns.
struct WriteSetFigures {
    Timing alone, withParity;
    double wallRatios = 0, cpuRatios = 0;
    int pairs = 0;
};

WriteSetFigures &writeSetFigures()
{
    static WriteSetFigures figures;
    return figures;
}

// One original of kImageBytes per disk, n disks: the plan of a set.
QList<DiskPlan> setPlan(int n)
{
    const auto &originals = dataImages(n);
    QList<DiskPlan> plan;
    for (int i = 0; i < n; ++i) {
        DiskPlan disk;
        disk.number = i + 1;
        DiskEntry entry;
        entry.sourcePath = originals[i].path;
        entry.discPath = originals[i].name;
        disk.entries.append(entry);
        disk.measuredBytes = kImageBytes;
        plan.append(disk);
    }
    return plan;
}

// Writes the n data images of the set (verified, as the program does), and
// the k parity images after them when k > 0; false with the reason.
bool writeSet(int n, int k, Timing *timing, QString *error)
{
    QDir out(benchsupport::workDir().filePath(QStringLiteral("set")));
    out.removeRecursively();
    QDir().mkpath(out.path());
    DiskWriteOptions options;
    options.targetFolder = out.path();
    options.label = QStringLiteral("BENCH");
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    DiskWriteJob job(setPlan(n), options);
    job.setHashImages(k > 0);
    const QList<DiskWriteResult> results = job.run();
    QList<ParityEncoder::DataImage> images;
    for (const DiskWriteResult &r : results) {
        if (r.status != DiskWriteResult::Status::Verified) {
            *error = r.message;
            return false;
        }
        images.append({r.path, QFileInfo(r.path).fileName(), r.volumeId, r.imageMd5});
    }
    if (k > 0) {
        DiskWriteControl control;
        QList<ParitySetWriter::Result> written;
        if (!ParitySetWriter::write(images, options.label, k, out.path(), false, control, &written, error))
            return false;
    }
    timing->wall = timer.nsecsElapsed() / 1e9;
    timing->cpu = cpuSeconds() - cpu;
    return true;
}

// The set alone and with its parity images, in turn: on a shared machine the
// load changes within a minute, so each pair's ratio counts.
void WriteSetWithParity(benchmark::State &state)
{
    const int n = int(state.range(0)), k = int(state.range(1));
    WriteSetFigures &figures = writeSetFigures();
    for (auto _ : state) {
        Timing alone, parity;
        QString error;
        if (!writeSet(n, 0, &alone, &error) || !writeSet(n, k, &parity, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        if (figures.pairs == 0 || alone.wall < figures.alone.wall)
            figures.alone = alone;
        if (figures.pairs == 0 || parity.wall < figures.withParity.wall)
            figures.withParity = parity;
        figures.wallRatios += parity.wall / alone.wall;
        figures.cpuRatios += parity.cpu / alone.cpu;
        ++figures.pairs;
        state.counters["wall ratio"] = parity.wall / alone.wall;
        state.counters["CPU ratio"] = parity.cpu / alone.cpu;
    }
}
BENCHMARK(WriteSetWithParity)->Args({10, 2})->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

void printWriteSet()
{
    const WriteSetFigures &f = writeSetFigures();
    if (f.pairs == 0)
        return;
    std::printf("\n10 images of 64 MiB, verified, alone and with 2 parity images (%d pairs):\n", f.pairs);
    std::printf("fastest alone:        %.2f s wall, %.2f s CPU\n", f.alone.wall, f.alone.cpu);
    std::printf("fastest with parity:  %.2f s wall, %.2f s CPU\n", f.withParity.wall, f.withParity.cpu);
    std::printf("mean ratio with/alone: %.2f wall, %.2f CPU (goal: at most 1.35)\n", f.wallRatios / f.pairs,
                f.cpuRatios / f.pairs);
}

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, printWriteSet);
}
