/*
 * Adds parity images to a run whose data images are already written, and gives one result per
 * parity image. The target paths are worked out first, then each planned disk is looked up among
 * the write results, and the parity writer starts only once all of them prove verified. What it
 * reports is merged by position into the list prepared beforehand, and each finished image goes
 * into the catalog.
 */
#include "CliParity.h"

#include "CliInterrupt.h"
#include "CliProgress.h"

#include "CatalogRecorder.h"
#include "DiskNaming.h"
#include "DiskWriteControl.h"
#include "ParitySetWriter.h"

#include <QDir>
#include <QFileInfo>

QStringList parityTargets(const DiskWriteOptions &write, int parity)
{
    QStringList targets;
    for (int j = 1; j <= parity; ++j)
        targets << QDir(write.targetFolder).filePath(ParitySetWriter::imageFileName(write.label, j));
    return targets;
}

QList<DiskWriteResult> writeParityImages(const DiskWriteOptions &write, const QList<DiskPlan> &disks,
                                         const QHash<int, DiskWriteResult> &written, int parity, bool replace,
                                         const QString &catalogFile, const QString &medium, CliProgress &progress,
                                         bool *failed)
{
    // Filled with Skipped entries up front, so that an early return still hands back K results
    // with path and volume id. Entry j - 1 belongs to parity image j.
    QList<DiskWriteResult> results;
    const QStringList targets = parityTargets(write, parity);
    for (int j = 1; j <= parity; ++j)
        results.append({j, DiskWriteResult::Status::Skipped, targets[j - 1], QString(),
                        ParitySetWriter::volumeId(write.label, j), {}, {}});
    QList<ParityEncoder::DataImage> images;
    for (const DiskPlan &disk : disks) {
        // Only Verified counts: a disk whose status is merely Written stops the parity images just
        // as an absent one does.
        const auto found = written.constFind(disk.number);
        if (found == written.cend() || found->status != DiskWriteResult::Status::Verified) {
            for (DiskWriteResult &r : results)
                r.message = QStringLiteral("not written: disk %1 was not written and verified").arg(disk.number);
            *failed = true;
            progress.warn(QStringLiteral("parity images not written: disk %1 was not written and verified").arg(disk.number));
            return results;
        }
        images.append({found->path, QFileInfo(found->path).fileName(), DiskNaming::volumeId(write.label, disk.number),
                       found->imageMd5});
    }
    progress.step(QStringLiteral("Writing %1 parity %2 into %3")
                      .arg(parity)
                      .arg(QLatin1String(parity == 1 ? "image" : "images"), write.targetFolder));
    DiskWriteControl control;
    QList<ParitySetWriter::Result> written2;
    QString error;
    int signal = 0;
    bool ok = false;
    {
        // The signal is read inside the block because interrupt lives no longer than that; control
        // is what lets it stop the writer.
        const CliInterrupt interrupt(control);
        ok = ParitySetWriter::write(images, write.label, parity, write.targetFolder, replace, control, &written2, &error);
        signal = interrupt.caughtSignal();
    }
    // The writer may report fewer images than asked for; entries beyond its list stay Skipped.
    for (int j = 0; j < written2.size() && j < results.size(); ++j) {
        DiskWriteResult &r = results[j];
        r.path = written2[j].path;
        r.status = written2[j].written ? DiskWriteResult::Status::Verified
                                       : (signal != 0 ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed);
        r.message = written2[j].written ? QString() : written2[j].message;
        if (written2[j].written) {
            progress.note(QStringLiteral("Parity image %1 verified: %2").arg(j + 1).arg(r.path));
            // For a written image the message holds only what the catalog had to say. The image
            // stays Verified and *failed is not touched by it.
            r.message = CatalogRecorder::recordImage(catalogFile, medium, r.path);
            if (!r.message.isEmpty())
                progress.warn(QStringLiteral("parity image %1: %2").arg(j + 1).arg(r.message));
        }
    }
    // Comes after the loop, so images finished before the signal are recorded before the process
    // ends.
    if (signal != 0) {
        progress.warn(QStringLiteral("stopped; the data images and the parity images finished stay"));
        CliInterrupt::endBy(signal);
    }
    if (!ok) {
        *failed = true;
        progress.warn(QStringLiteral("parity images failed: %1").arg(error));
    }
    return results;
}
