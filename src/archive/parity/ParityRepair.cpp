/*
 * Damage is located and repaired one sector position at a time across the shards of a set. Both
 * passes read through readChecked, which pads short data with zeros and flags the sectors that
 * fail; scan merely counts the flags, while rebuild acts on them. Rebuild groups neighbouring
 * positions with the same damaged shards into runs, recovers them in place in the chunk buffers,
 * and then writes the targets' buffers out. The object keeps references to the set and the shard
 * files and changes neither, so the set's checksums must be loaded before it is constructed.
 */
#include "ParityRepair.h"

#include "ParityEncoder.h"
#include "ReedSolomonCode.h"
#include "SafeFile.h"

#include <QCryptographicHash>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr qint64 kSector = ParitySet::SectorBytes;

} // namespace

// The chunk must be a multiple of the sector size, because the flag arrays hold chunk / kSector
// entries and the offsets advance by whole chunks. Zero or a negative value selects the encoder's
// chunk size.
ParityRepair::ParityRepair(const ParitySet &set, const std::vector<ShardFile> &shards, qint64 chunk)
    : m_set(set), m_shards(shards), m_chunk(chunk > 0 ? chunk : ParityEncoder::chunkBytes(set.shardCount()))
{
    Q_ASSERT(int(shards.size()) == set.shardCount() && int(set.checksums.size()) == set.shardCount());
}

// Offset and len must lie on sector boundaries, since offset / kSector picks the first checksum.
// Only the first len / kSector entries of bad are written; later ones keep values from an earlier
// step, so callers must not look past the sectors of the current step.
void ParityRepair::readChecked(int i, qint64 offset, qint64 len, uint8_t *buffer, std::vector<char> &bad) const
{
    const qint64 recorded = m_set.shards[i].size;
    // The part of the range that lies within the recorded size. With 5000 bytes recorded and len
    // 2048, offset 4096 gives 904 and offset 6144 gives 0. Bytes that a longer file holds beyond
    // the recorded size are therefore not read.
    const qint64 want = qBound<qint64>(0, recorded - offset, len);
    const ShardFile &file = m_shards[size_t(i)];
    const qint64 got = file.isValid() && want > 0 ? file.read(offset, buffer, want) : 0;
    // The code treats a short shard as padded with zeros, so the tail has to be cleared before the
    // buffer can serve as a source. It also removes what the previous chunk or shard left there.
    std::memset(buffer + got, 0, size_t(len - got));
    const qint64 sectors = len / kSector;
    const std::vector<uint32_t> &sums = m_set.checksums[size_t(i)];
    const qint64 first = offset / kSector;
    for (qint64 s = 0; s < sectors; ++s) {
        const qint64 at = s * kSector;
        if (at >= want) {
            bad[size_t(s)] = 0; // past the recorded size: zeros
            continue;
        }
        // The last sector may be partial, and its checksum covers just its recorded bytes: with
        // want 904 it is taken over 904 bytes, not over the zero padding.
        const qint64 bytes = qMin(kSector, want - at);
        // A sector that was not read in full counts as bad before its checksum is looked at, even
        // if the zeros filled in would happen to match it.
        bad[size_t(s)] = at + bytes > got || ParitySet::sectorChecksum(buffer + at, bytes) != sums[size_t(first + s)];
    }
}

// Progress is measured in recorded bytes. A missing shard adds its whole size at once, so that
// done still reaches total.
std::vector<ParityRepair::ShardState> ParityRepair::scan(const ParityProgress &progress) const
{
    const int count = m_set.shardCount();
    std::vector<ShardState> states(static_cast<size_t>(count));
    const qint64 chunk = m_chunk;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(chunk)]);
    std::vector<char> bad(static_cast<size_t>(chunk / kSector));
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += m_set.shards[i].size;
    qint64 done = 0;
    for (int i = 0; i < count; ++i) {
        ShardState &state = states[size_t(i)];
        const ShardFile &file = m_shards[size_t(i)];
        const qint64 recorded = m_set.shards[i].size;
        if (!file.isValid()) {
            state.missing = true;
            state.badSectors = m_set.sectorsOf(i);
            done += recorded;
            continue;
        }
        // A file with extra bytes at its end can have no bad sector at all, so the size is noted
        // separately and is enough to make the shard damaged.
        state.wrongSize = file.size() != recorded;
        for (qint64 offset = 0; offset < recorded; offset += chunk) {
            // Rounded up to whole sectors so that a partial last sector is checked too: 5000
            // recorded bytes give 3 sectors, a len of 6144, if the chunk is that large. Progress
            // below counts the 5000.
            const qint64 len = qMin(chunk, ParitySet::sectorsIn(recorded - offset) * kSector);
            readChecked(i, offset, len, buffer.get(), bad);
            for (qint64 s = 0; s < len / kSector; ++s)
                state.badSectors += bad[size_t(s)];
            done += qMin(len, recorded - offset);
            if (progress && !progress(done, total))
                return {};
        }
    }
    return states;
}

// A target need not be damaged; its good sectors are written as they were read. List a shard once
// at most, as targetOf keeps a single index per shard. The descriptors stay open, and after a
// false return they may already hold the first part of a shard.
bool ParityRepair::rebuild(const std::vector<int> &targets, const std::vector<int> &outFds, Outcome *outcome,
                           QString *error, const ParityProgress &progress) const
{
    // Cancelling leaves this empty, which is how the caller tells it from a failed write.
    error->clear();
    const int n = m_set.dataCount;
    const int k = m_set.parityCount;
    const int count = n + k;
    const ReedSolomonCode code(n, k);
    const qint64 chunk = m_chunk;
    const qint64 chunkSectors = chunk / kSector;
    // One chunk of every shard is in memory at the same time, data and parity alike, so memory use
    // is chunk times the shard count.
    std::unique_ptr<uint8_t[]> memory(new uint8_t[size_t(chunk) * size_t(count)]);
    std::vector<uint8_t *> buffers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        buffers[size_t(i)] = memory.get() + size_t(chunk) * size_t(i);
    std::vector<std::vector<char>> bad(static_cast<size_t>(count), std::vector<char>(static_cast<size_t>(chunkSectors)));
    std::vector<std::unique_ptr<QCryptographicHash>> md5s;
    for (size_t t = 0; t < targets.size(); ++t)
        md5s.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5));
    outcome->lostSectors.assign(targets.size(), 0);
    outcome->losses.clear();
    outcome->lossCount = 0;
    // Maps a shard number back to its place in targets; -1 marks shards that may be damaged but
    // were not asked for.
    std::vector<qint64> targetOf(size_t(count), -1);
    for (size_t t = 0; t < targets.size(); ++t)
        targetOf[size_t(targets[t])] = qint64(t);

    // Recoveries by the set of damaged shards: one per loss pattern met.
    std::map<std::vector<int>, ReedSolomonCode::Recovery> recoveries;
    std::vector<int> previousLoss;

    const qint64 shardBytes = m_set.shardBytes;
    const qint64 total = shardBytes * count;
    qint64 done = 0;
    std::vector<int> damagedHere, runDamaged;
    std::vector<const uint8_t *> sources(static_cast<size_t>(n));
    std::vector<uint8_t *> outputs;
    for (qint64 offset = 0; offset < shardBytes; offset += chunk) {
        const qint64 len = qMin(chunk, shardBytes - offset);
        const qint64 sectors = len / kSector;
        for (int i = 0; i < count; ++i)
            readChecked(i, offset, len, buffers[size_t(i)], bad[size_t(i)]);

        // Runs of sectors with the same damaged shards, each rebuilt at once.
        qint64 runStart = 0;
        // Ends the run from runStart up to, not including, runEnd, counted in sectors within this
        // chunk. An empty runDamaged means that nothing there needs recovery.
        auto finishRun = [&](qint64 runEnd) {
            if (runDamaged.empty())
                return;
            const qint64 firstSector = offset / kSector + runStart;
            const qint64 runSectors = runEnd - runStart;
            // Too few good shards remain to solve for the others. The buffers stay as read, so a
            // target receives what its file held, or zeros.
            if (int(runDamaged.size()) > k) {
                for (int i : runDamaged)
                    if (targetOf[size_t(i)] >= 0)
                        outcome->lostSectors[size_t(targetOf[size_t(i)])] += runSectors;
                // A loss that crosses a chunk boundary arrives in two pieces and is joined here:
                // 12 sectors from 500 on end at 512, so a run starting at 512 with the same shards
                // extends it.
                if (!outcome->losses.isEmpty() && runDamaged == outcome->losses.last().shards
                    && outcome->losses.last().firstSector + outcome->losses.last().sectors == firstSector) {
                    outcome->losses.last().sectors += runSectors;
                } else {
                    ++outcome->lossCount;
                    if (outcome->losses.size() < kMaxLosses)
                        outcome->losses.append({firstSector, runSectors, runDamaged});
                }
                return;
            }
            std::vector<int> from;
            // Takes the first n undamaged shards; with at most k of n + k damaged there are
            // enough. For n = 4, k = 2 and damage on 1 and 4, from is 0, 2, 3, 5. Sources are
            // filled in the same order, which the recovery relies on. The binary search needs
            // runDamaged ascending, as the scan below builds it.
            for (int i = 0, c = 0; i < count && c < n; ++i)
                if (!std::binary_search(runDamaged.begin(), runDamaged.end(), i)) {
                    from.push_back(i);
                    sources[size_t(c++)] = buffers[size_t(i)] + runStart * kSector;
                }
            // The damaged shards alone determine from, so they suffice as the key. A wholly
            // missing shard repeats one pattern over long stretches, which then costs a single
            // matrix computation.
            auto found = recoveries.find(runDamaged);
            if (found == recoveries.end())
                found = recoveries.emplace(runDamaged, code.recover(from, runDamaged)).first;
            outputs.clear();
            // Outputs are the damaged shards' own buffers. They never overlap the sources, which
            // are undamaged shards, and the write step below needs no distinction between read and
            // rebuilt bytes.
            for (int i : runDamaged)
                outputs.push_back(buffers[size_t(i)] + runStart * kSector);
            found->second.apply(int(runSectors * kSector), sources.data(), outputs.data());
        };
        for (qint64 s = 0; s < sectors; ++s) {
            damagedHere.clear();
            for (int i = 0; i < count; ++i)
                if (bad[size_t(i)][size_t(s)])
                    damagedHere.push_back(i);
            if (damagedHere != runDamaged) {
                finishRun(s);
                runStart = s;
                runDamaged = damagedHere;
            }
        }
        finishRun(sectors);
        // Cleared so that the next chunk does not begin by finishing a run of zero sectors when
        // its first position has a different pattern.
        runDamaged.clear();

        for (size_t t = 0; t < targets.size(); ++t) {
            const int i = targets[t];
            // Drops the padding: a target of 5000 bytes gets 904 at offset 4096 with a len of
            // 2048. A short target is complete early while the loop goes on for longer ones.
            const qint64 bytes = qBound<qint64>(0, m_set.shards[i].size - offset, len);
            if (bytes == 0)
                continue;
            const QString reason =
                SafeFile::writeAll(outFds[t], reinterpret_cast<const char *>(buffers[size_t(i)]), bytes);
            if (!reason.isEmpty()) {
                *error = QStringLiteral("Unable to write the rebuilt \"%1\". %2").arg(m_set.shards[i].name, reason);
                return false;
            }
            md5s[t]->addData(QByteArrayView(buffers[size_t(i)], bytes));
        }
        done += len * count;
        if (progress && !progress(done, total))
            return false;
    }
    outcome->md5s.clear();
    for (auto &md5 : md5s)
        outcome->md5s.push_back(md5->result().toHex());
    return true;
}
