// Parity across the discs of a set: Reed-Solomon encoding from memory (ISA-L,
// one core), the whole encoder on files (reading, sector CRCs, MD5s, parity
// written), and a lost image rebuilt. Figures in MB/s of data encoded or of
// image rebuilt; files of 64 MiB per image, read from the page cache.
#include "BenchSupport.h"

#include "ParityEncoder.h"
#include "ParityRepair.h"
#include "ReedSolomonCode.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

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
        images.append({path, QStringLiteral("data%1.iso").arg(i), QStringLiteral("DATA_%1").arg(i)});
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

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, [] {});
}
