// Real recordable media, counted in sectors of 2,048 bytes: what a blank
// disc of each kind holds when written the way Linux burning tools write it
// (Blu-ray unformatted, without spare area).
#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

constexpr qint64 DiscSectorBytes = 2048;

struct TDiscMedium {
    QString Key;     // string-table key of its name; also what settings.ini stores
    QString Name;    // the built-in English name
    qint64 Sectors = 0;

    qint64 bytes() const { return Sectors * DiscSectorBytes; }
};

// The ten media, smallest first: CD-R 74 and 80 min, DVD-R, DVD+R, both
// double-layer DVDs, BD-R 25 and 50 GB, BD-R XL 100 and 128 GB.
std::span<const TDiscMedium> DiscMedia();

// The medium whose Key equals key (ASCII case ignored), or nullptr.
const TDiscMedium *FindDiscMedium(const QString &key);
