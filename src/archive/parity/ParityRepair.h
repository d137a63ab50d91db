// Finds the damage in the shards of a parity set and rebuilds damaged or
// missing shards from the others, streamed in chunks.
//
// A sector of a shard is damaged when the shard's file lacks it or its
// CRC-32 differs from the recorded one; sectors past a shard's recorded size
// are zeros by definition and never damaged. At every sector position where
// at most K shards are damaged, each damaged one is rebuilt from N good
// ones; where more are damaged, the place is lost for those shards: what
// their files held there (zeros where they hold nothing) is kept, and the
// place is reported.
#pragma once

#include "ParityProgress.h"
#include "ParitySet.h"
#include "ShardFile.h"

#include <QList>
#include <QString>

#include <vector>

class ParityRepair {
public:
    struct ShardState {
        bool missing = false;   // no file for it
        bool wrongSize = false; // the file holds more or fewer bytes than recorded
        qint64 badSectors = 0;  // sectors lacking or failing their checksum
        bool damaged() const { return missing || wrongSize || badSectors > 0; }
    };

    // A run of sector positions damaged on more than K shards.
    struct Loss {
        qint64 firstSector = 0;
        qint64 sectors = 0;
        std::vector<int> shards; // the damaged shards there
    };

    struct Outcome {
        std::vector<qint64> lostSectors; // per target: sectors not rebuilt
        std::vector<QByteArray> md5s;    // per target: of the bytes written, hex
        QList<Loss> losses;              // the first kMaxLosses runs
        qint64 lossCount = 0;            // runs in all
    };
    static constexpr int kMaxLosses = 1000;

    // shards: one per shard of set, an invalid one for a missing shard. The
    // set must hold its checksums. Both must outlive the repair. chunk:
    // bytes per shard and step, a multiple of 2 KiB; 0 chooses
    // ParityEncoder::chunkBytes.
    ParityRepair(const ParitySet &set, const std::vector<ShardFile> &shards, qint64 chunk = 0);

    // Reads every shard once and checks it. Empty when progress cancelled.
    std::vector<ShardState> scan(const ParityProgress &progress = {}) const;

    // Writes the rebuilt shards targets[i] (each written whole, from its
    // first byte to its recorded size) sequentially to outFds[i]. false with
    // *error when a write fails, or with *error empty when cancelled.
    bool rebuild(const std::vector<int> &targets, const std::vector<int> &outFds, Outcome *outcome, QString *error,
                 const ParityProgress &progress = {}) const;

private:
    // Reads [offset, offset + len) of shard i into buffer, zero past its
    // recorded size; sets bad[s] for each damaged sector s of the chunk.
    void readChecked(int i, qint64 offset, qint64 len, uint8_t *buffer, std::vector<char> &bad) const;

    const ParitySet &m_set;
    const std::vector<ShardFile> &m_shards;
    qint64 m_chunk;
};
