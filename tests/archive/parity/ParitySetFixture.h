// A parity set on disc for the tests: data images of random bytes in a
// temporary folder, their parity shards and the recorded set.
#pragma once

#include "ParitySet.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class ParitySetFixture {
public:
    // sizes: bytes of each data image (any, not only whole sectors).
    ParitySetFixture(const std::vector<qint64> &sizes, int parityCount, quint32 seed, qint64 chunk);

    QString dataPath(int i) const;
    QString parityPath(int j) const; // the bare shard
    QString shardPath(int shard) const;
    // What a shard held when the set was made.
    const QByteArray &original(int shard) const { return m_originals[size_t(shard)]; }

    // Overwrites bytes [offset, offset + len) of the shard's file with zeros.
    void zero(int shard, qint64 offset, qint64 len) const;

    QTemporaryDir dir;
    ParitySet set;
    qint64 chunk;

private:
    std::vector<QByteArray> m_originals;
};
