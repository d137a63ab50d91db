// Discs with known files for the catalog tests and their child process.
#pragma once

#include "CatalogRecords.h"

#include <QCryptographicHash>

namespace catalogtest {

// Disc `number` of set `label`: 50 + number files, every field a function of
// the two, so a reader can tell a whole disc from a part of one.
inline CatalogDisc sampleDisc(const QString &label, int number, int files = -1)
{
    CatalogDisc disc;
    disc.setLabel = label;
    disc.number = number;
    disc.volumeId = QStringLiteral("%1_%2").arg(label).arg(number, 2, 10, QLatin1Char('0'));
    disc.medium = QStringLiteral("BD-R 25 GB");
    disc.form = QStringLiteral("image");
    disc.status = QString::fromLatin1(CatalogDisc::Verified);
    disc.written = 1700000000 + number;
    disc.imageBytes = 2048 * (1000 + number);
    disc.sessionMd5 = QCryptographicHash::hash(disc.volumeId.toUtf8(), QCryptographicHash::Md5);
    const int count = files < 0 ? 50 + number : files;
    for (int i = 0; i < count; ++i) {
        CatalogFile file;
        file.path = QStringLiteral("%1-month/IMG_%2.JPG").arg(number).arg(i, 5, 10, QLatin1Char('0'));
        file.original = QStringLiteral("/home/ann/Pictures/") + file.path;
        file.size = 1000 * number + i;
        file.mtime = 1600000000 + i;
        file.md5 = QCryptographicHash::hash(file.path.toUtf8(), QCryptographicHash::Md5);
        disc.files.append(file);
    }
    return disc;
}

} // namespace catalogtest
