/*
 * Parity images are made in two stages: one encoding run fills a temporary shard file for each of
 * them, then each shard is wrapped into its image and deleted. The same set description passes
 * through both stages, so encoding has to finish before the first image is written. Once temporary
 * files are being created, failures and success alike end in cleanUp.
 */
#include "ParitySetWriter.h"

#include "ParityFiles.h"
#include "ParityImage.h"
#include "ReedSolomonCode.h"

#include "DiskNaming.h"
#include "DiskWriteControl.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>

#include <unistd.h>

#include <cerrno>
#include <cstring>

QString ParitySetWriter::imageFileName(const QString &label, int j)
{
    QString name = DiskNaming::imageFileName(label, 1);
    name.chop(int(qstrlen("01.iso")));
    return name + QStringLiteral("P%1.iso").arg(j);
}

// Relies likewise on the volume ID of disk 1 ending in two digits.
QString ParitySetWriter::volumeId(const QString &label, int j)
{
    QString id = DiskNaming::volumeId(label, 1);
    id.chop(2);
    return id + QStringLiteral("P%1").arg(j);
}

// The results get one entry per parity image before anything is checked, so they are there even
// after an early failure. Images completed before a later one fails are kept.
bool ParitySetWriter::write(const QList<ParityEncoder::DataImage> &images, const QString &label, int parityCount,
                            const QString &folder, bool replace, DiskWriteControl &control, QList<Result> *results,
                            QString *error, const ParityProgress &progress)
{
    error->clear();
    results->clear();
    const int n = int(images.size());
    for (int j = 1; j <= parityCount; ++j)
        results->append({QDir(folder).filePath(imageFileName(label, j)), false, QString(), volumeId(label, j)});
    if (!ReedSolomonCode::validShape(n, parityCount)) {
        *error = QStringLiteral("A parity set holds 1 to 8 parity images and at most 255 images in all (%1 data, %2 parity)")
                     .arg(n)
                     .arg(parityCount);
        return false;
    }
    ParitySet set;
    set.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    set.label = label;
    set.created = QDateTime::currentSecsSinceEpoch();
    // Data entries stay blank here but must exist, so that parity image j, counted from 0, sits at
    // shard number n + j.
    for (int i = 0; i < n + parityCount; ++i) {
        ParityShardInfo info;
        if (i >= n) {
            info.name = imageFileName(label, i - n + 1);
            info.volumeId = volumeId(label, i - n + 1);
        }
        set.shards.append(info);
    }

    std::vector<int> fds;
    QStringList shardPaths;
    auto cleanUp = [&] {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
        fds.clear();
        for (const QString &path : shardPaths)
            ParityFiles::remove(path);
    };
    for (int j = 0; j < parityCount; ++j) {
        QString path;
        const int fd = ParityFiles::createTemporary(folder, set.shards[n + j].name, &path, error);
        if (fd < 0) {
            cleanUp();
            return false;
        }
        fds.push_back(fd);
        shardPaths.append(path);
    }
    ParityProgress cancellable = [&](qint64 done, qint64 total) {
        return !control.isCancelled() && (!progress || progress(done, total));
    };
    bool ok = ParityEncoder::encode(images, fds, &set, error, cancellable);
    // A shard file only feeds its parity image and goes: it is not synced;
    // the parity image made of it is, and read back.
    for (size_t j = 0; j < fds.size(); ++j) {
        // Closing can report a write error that came late, so it counts as a failure, without
        // replacing an earlier message. The -1 keeps cleanUp from closing the number again, which
        // may belong to another file by then.
        if (::close(fds[j]) != 0 && ok) {
            ok = false;
            *error = QStringLiteral("Unable to write to %1. %2").arg(shardPaths[int(j)], QString::fromLocal8Bit(strerror(errno)));
        }
        fds[j] = -1;
    }
    // Each shard is removed as soon as its image is done, which frees its space before the next
    // image is written.
    for (int j = 0; ok && j < parityCount; ++j) {
        Result &result = (*results)[j];
        ok = ParityImage::write(set, n + j, shardPaths[j], result.path, replace, control, error);
        result.written = ok;
        result.message = *error;
        ParityFiles::remove(shardPaths[j]);
    }
    // Images not reached get the error that stopped the job; an empty error means it was
    // cancelled.
    for (Result &result : *results)
        if (!result.written && result.message.isEmpty())
            result.message = error->isEmpty() ? QStringLiteral("cancelled") : *error;
    cleanUp();
    return ok;
}
