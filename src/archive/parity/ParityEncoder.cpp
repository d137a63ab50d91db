/*
 * Reads data images chunk by chunk, computes parity shards over them and writes these to
 * descriptors the caller opened, filling the ParitySet with sizes, MD5s and sector checksums on
 * the way. Each step is a parallel read, the encoding and a parallel write; errors are looked at
 * in between, so that no parity is made from a chunk that failed to read. Threads share the arrays
 * but touch only the entries of their own image. When encode returns false, set may be left partly
 * filled.
 */
#include "ParityEncoder.h"

#include "ReedSolomonCode.h"
#include "SafeFile.h"
#include "ShardFile.h"

#include <QCryptographicHash>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Calls work(0) .. work(count - 1), spread over the processor's cores (the
// caller's thread among them); returns once every call has returned.
void forEachOnCores(int count, const std::function<void(int)> &work)
{
    // hardware_concurrency may return 0, which becomes 1. With 3 calls on 8 cores, two helpers
    // start and the caller is the third.
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, qMax(1, count));
    std::atomic<int> next{0};
    const auto drain = [&] {
        // The shared counter hands each index to one thread, and a thread that finishes early
        // takes the next.
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(drain);
    drain();
    // The helpers use next and work by reference, so they must end before this returns.
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

qint64 ParityEncoder::chunkBytes(int shardCount)
{
    // About 128 MiB for the whole set, 64 KiB to 4 MiB per shard.
    const qint64 share = (qint64(128) << 20) / qMax(1, shardCount);
    // 10 shards would get 12.8 MiB each and are held to 4 MiB; 64 get 2 MiB. Rounding down to
    // whole sectors keeps a sector from being split between two chunks.
    return qBound(qint64(64) << 10, share, qint64(4) << 20) / ParitySet::SectorBytes * ParitySet::SectorBytes;
}

bool ParityEncoder::encode(const QList<DataImage> &images, const std::vector<int> &parityFds, ParitySet *set,
                           QString *error, const ParityProgress &progress, qint64 chunkSize)
{
    const int n = int(images.size());
    const int k = int(parityFds.size());
    error->clear();
    if (!ReedSolomonCode::validShape(n, k)) {
        *error = QStringLiteral("A parity set holds 1 to 8 parity images and at most 255 images in all (%1 data, %2 parity)")
                     .arg(n)
                     .arg(k);
        return false;
    }
    std::vector<ShardFile> files;
    qint64 longest = 0;
    for (const DataImage &image : images) {
        files.push_back(ShardFile::open(image.path, error));
        if (!files.back().isValid())
            return false;
        longest = qMax(longest, files.back().size());
    }
    const qint64 shardBytes = ParitySet::sectorsIn(qMax<qint64>(longest, 1)) * ParitySet::SectorBytes;
    // Taken before the list is cleared: a parity shard's name and volumeId are not set below and
    // carry over from what the caller put there.
    const QList<ParityShardInfo> given = set->shards;
    set->dataCount = n;
    set->parityCount = k;
    set->shardBytes = shardBytes;
    set->shards.clear();
    for (int i = 0; i < n + k; ++i) {
        ParityShardInfo info = i < given.size() ? given[i] : ParityShardInfo{};
        info.parity = i >= n;
        if (i < n) {
            info.name = images[i].name;
            info.volumeId = images[i].volumeId;
            info.size = files[size_t(i)].size();
        } else {
            info.size = shardBytes;
        }
        set->shards.append(info);
    }
    set->checksums.assign(size_t(n + k), {});
    for (int i = 0; i < n + k; ++i)
        set->checksums[size_t(i)].reserve(size_t(set->sectorsOf(i)));

    const ReedSolomonCode code(n, k);
    // A chunkSize given is used as it is and must be a multiple of SectorBytes, since the checksum
    // loops start afresh at each chunk.
    const qint64 chunk = chunkSize > 0 ? chunkSize : chunkBytes(n + k);
    std::unique_ptr<uint8_t[]> memory(new uint8_t[size_t(chunk) * size_t(n + k)]);
    std::vector<uint8_t *> buffers(static_cast<size_t>(n + k));
    for (int i = 0; i < n + k; ++i)
        buffers[size_t(i)] = memory.get() + size_t(chunk) * size_t(i);
    std::vector<std::unique_ptr<QCryptographicHash>> md5s;
    for (int i = 0; i < n + k; ++i)
        md5s.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5));

    const qint64 total = qint64(n) * longest + qint64(k) * shardBytes;
    qint64 done = 0;
    // Each image's reading, MD5 and sector checksums are its own: the
    // images of a step are taken on every core, each image by one thread.
    std::vector<QString> errors(size_t(n + k));
    const auto firstError = [&] {
        for (const QString &e : errors)
            if (!e.isEmpty())
                return e;
        return QString();
    };
    for (qint64 offset = 0; offset < shardBytes; offset += chunk) {
        const qint64 len = qMin(chunk, shardBytes - offset);
        forEachOnCores(n, [&](int i) {
            const ShardFile &file = files[size_t(i)];
            // A 5 MiB image beside a 10 MiB one, in chunks of 4 MiB, gives 1 MiB at offset 4 MiB
            // and nothing at 8 MiB.
            const qint64 want = qBound<qint64>(0, file.size() - offset, len);
            const qint64 got = want > 0 ? file.read(offset, buffers[size_t(i)], want) : 0;
            if (got != want) {
                errors[size_t(i)] = QStringLiteral("Cannot read \"%1\" at byte %2").arg(file.path()).arg(offset + got);
                return;
            }
            // The buffer may still hold the previous chunk. Zeros fill what a shorter image lacks,
            // for the encoding only: its MD5 and checksums cover its own bytes.
            std::memset(buffers[size_t(i)] + got, 0, size_t(len - got));
            if (images[i].md5.isEmpty())
                md5s[size_t(i)]->addData(QByteArrayView(buffers[size_t(i)], got));
            for (qint64 at = 0; at < got; at += ParitySet::SectorBytes)
                set->checksums[size_t(i)].push_back(
                    ParitySet::sectorChecksum(buffers[size_t(i)] + at, qMin(ParitySet::SectorBytes, got - at)));
        });
        if (!(*error = firstError()).isEmpty())
            return false;
        for (int i = 0; i < n; ++i)
            done += qBound<qint64>(0, files[size_t(i)].size() - offset, len);
        code.encode(int(len), buffers.data(), buffers.data() + n);
        forEachOnCores(k, [&](int j) {
            const uint8_t *shard = buffers[size_t(n + j)];
            // No offset is passed, so the chunks follow each other from where the descriptor stood
            // when encode was called.
            const QString reason = SafeFile::writeAll(parityFds[size_t(j)], reinterpret_cast<const char *>(shard), len);
            if (!reason.isEmpty()) {
                errors[size_t(n + j)] = QStringLiteral("Unable to write parity image %1. %2").arg(j + 1).arg(reason);
                return;
            }
            md5s[size_t(n + j)]->addData(QByteArrayView(shard, len));
            for (qint64 at = 0; at < len; at += ParitySet::SectorBytes)
                set->checksums[size_t(n + j)].push_back(ParitySet::sectorChecksum(shard + at, ParitySet::SectorBytes));
        });
        if (!(*error = firstError()).isEmpty())
            return false;
        done += qint64(k) * len;
        // A cancel returns false with error empty, unlike a failure.
        if (progress && !progress(done, total))
            return false;
    }
    // A data image whose MD5 was given was not hashed here, so its own digest would be that of no
    // bytes; the given one is used.
    for (int i = 0; i < n + k; ++i)
        set->shards[i].md5 = i < n && !images[i].md5.isEmpty() ? images[i].md5 : md5s[size_t(i)]->result().toHex();
    set->sealChecksums();
    return true;
}
