// What a parity image records about its set: the set's identity and shape,
// every image of it (name, volume ID, size, MD5) and the CRC-32 of every
// 2 KiB sector of every shard, so that damage is found and located.
//
// Shards are numbered as in ReedSolomonCode: the data images first, in their
// order in the set, then the parity shards. A data shard is a whole image
// file; a parity shard is the file PARITY.BIN inside its parity image. Every
// shard counts as shardBytes long, a shorter one padded with zeros.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

struct ParityShardInfo {
    bool parity = false;
    QString name;     // the image's file name (LABEL_01.iso, LABEL_P1.iso)
    QString volumeId; // the image's volume ID
    qint64 size = 0;  // bytes of the shard: the data image, or PARITY.BIN
    QByteArray md5;   // of those bytes, 32 lower-case hex digits
};

struct ParitySet {
    static constexpr qint64 SectorBytes = 2048;

    QString id;           // a UUID shared by every image of the set
    QString label;        // the label the set was written with
    qint64 created = 0;   // seconds since the epoch (UTC)
    int dataCount = 0;
    int parityCount = 0;
    qint64 shardBytes = 0; // the largest data image, rounded up to whole sectors
    QList<ParityShardInfo> shards;              // dataCount + parityCount
    std::vector<std::vector<uint32_t>> checksums; // per shard, one per sector of its size
    QByteArray checksumsMd5; // hex MD5 of checksumBytes(), recorded in the description

    static qint64 sectorsIn(qint64 bytes) { return (bytes + SectorBytes - 1) / SectorBytes; }
    qint64 sectorsOf(int shard) const { return sectorsIn(shards[shard].size); }
    int shardCount() const { return dataCount + parityCount; }

    // CRC-32 (gzip's, ISA-L) of bytes; what checksums holds per sector.
    static uint32_t sectorChecksum(const uint8_t *data, qint64 bytes);

    // The machine-readable description (UTF-8 JSON, without the checksums
    // but with their MD5), as the parity image of shard self holds it (-1:
    // of none).
    QByteArray toJson(int self = -1) const;
    // A description read back; nullopt with *error when it is not one of a
    // set this program can repair. checksums stay empty; *self gets the
    // shard of the image it came from (-1 when not said).
    static std::optional<ParitySet> fromJson(const QByteArray &json, QString *error, int *self = nullptr);

    // The checksums as stored: little-endian 32-bit words, shard by shard.
    QByteArray checksumBytes() const;
    // Takes stored checksums; false when their length does not match the
    // shards' sizes or they differ from checksumsMd5 (when known).
    bool takeChecksums(const QByteArray &bytes);
    // Sets checksumsMd5 from checksums.
    void sealChecksums();

    // The plain-text description for people: what the set is and how to
    // repair it.
    QByteArray describe() const;
};
