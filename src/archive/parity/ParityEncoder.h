// Computes the parity shards of a set of data images, streamed in chunks so
// that memory does not grow with the images: each data image counts as
// zero-padded to the largest one (rounded up to whole 2 KiB sectors), every
// parity shard is that long. On the way it records each image's size, MD5
// and the CRC-32 of every 2 KiB sector, of the data images and of the parity
// shards.
#pragma once

#include "ParityProgress.h"
#include "ParitySet.h"

#include <QList>
#include <QString>

class ParityEncoder {
public:
    struct DataImage {
        QString path;
        QString name;     // recorded: the file name in the set's folder
        QString volumeId; // recorded
        QByteArray md5;   // 32 hex digits when known from writing the image: recorded, not hashed again
    };

    // Reads the data images in their order and writes parity shard j to
    // parityFds[j] (1 to 8 of them, each an empty file open for writing; the
    // caller syncs and closes it). set gets the shape, the images, their MD5s
    // and every checksum; set->id, label, created and the parity shards'
    // names and volume IDs are the caller's (kept as given). false with
    // *error naming the file at fault, or with *error empty when progress
    // cancelled. chunk: bytes per shard and step, a multiple of 2 KiB; 0
    // chooses chunkBytes.
    static bool encode(const QList<DataImage> &images, const std::vector<int> &parityFds, ParitySet *set,
                       QString *error, const ParityProgress &progress = {}, qint64 chunk = 0);

    // Bytes of one chunk per shard for a set of that many shards: memory is
    // about this times the shard count.
    static qint64 chunkBytes(int shardCount);
};
