/*
 * Repairs the parity sets of a folder and prints what became of each image. runRepair() checks the
 * folder, runs the repair while an interrupt can cancel it, and then sends the report to standard
 * output, with steps and notes going through the progress object. The report text is put together
 * by reportText() from small pieces that describe a sector count, the state an image was found in
 * and what was done to it.
 */
#include "CliRepair.h"

#include "CliExit.h"
#include "CliInterrupt.h"
#include "CliProgress.h"

#include "DiskWriteControl.h"
#include "FileError.h"
#include "ParityFolderRepair.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

// Counts sectors of 2048 bytes: 3 gives "3 sectors (6144 bytes)".
QString sectors(qint64 count)
{
    return QStringLiteral("%1 %2 (%3 bytes)")
        .arg(count)
        .arg(QLatin1String(count == 1 ? "sector" : "sectors"))
        .arg(count * 2048);
}

// The order of the tests matters: missing comes before any sector count, and a count before the
// outcome, so a rebuilt image still shows the damage it had. The last case is an image that is not
// whole but has no damaged sectors counted.
QString found(const ParityFolderRepair::Image &image)
{
    if (image.missing)
        return QStringLiteral("missing");
    if (image.damagedSectors > 0)
        return QStringLiteral("damaged, %1").arg(sectors(image.damagedSectors));
    if (image.outcome == ParityFolderRepair::Outcome::Whole)
        return QStringLiteral("whole");
    return QStringLiteral("damaged");
}

// Carries its own leading colon, because reportText() puts it straight after found(); a whole
// image adds nothing. Together they read, for instance, "damaged, 1 sector (2048 bytes): rebuilt,
// MD5 matches".
QString done(const ParityFolderRepair::Image &image)
{
    switch (image.outcome) {
    case ParityFolderRepair::Outcome::Whole:
        return QString();
    case ParityFolderRepair::Outcome::Rebuilt:
        return QStringLiteral(": rebuilt, MD5 matches");
    case ParityFolderRepair::Outcome::PartlyRebuilt:
        return QStringLiteral(": rebuilt in part, %1 lost, written as %2").arg(sectors(image.lostSectors), image.path);
    case ParityFolderRepair::Outcome::NotRebuilt:
        return QStringLiteral(": not rebuilt. %1").arg(image.message);
    }
    return QString();
}

QString reportText(const ParityFolderRepair::Report &report)
{
    QString out;
    for (const ParityFolderRepair::Set &set : report.sets) {
        out += QStringLiteral("Set %1 (%2): %3 data images, %4 parity images\n")
                   .arg(set.id, set.label)
                   .arg(set.dataCount)
                   .arg(set.parityCount);
        for (const ParityFolderRepair::Image &image : set.images)
            out += QStringLiteral("  %1  %2%3\n").arg(image.name, found(image), done(image));
        if (set.lossCount > 0) {
            out += QStringLiteral("  Damaged on more than %1 images at the same place (%2 %3):\n")
                       .arg(set.parityCount)
                       .arg(set.lossCount)
                       .arg(QLatin1String(set.lossCount == 1 ? "place" : "places"));
            // The last sector is inclusive: a loss of 5 sectors from 100 on is shown as "sectors
            // 100 to 104".
            for (const ParityFolderRepair::Loss &loss : set.losses)
                out += QStringLiteral("    sectors %1 to %2, %3: %4\n")
                           .arg(loss.firstSector)
                           .arg(loss.firstSector + loss.sectors - 1)
                           .arg(sectors(loss.sectors), loss.images.join(QStringLiteral(", ")));
            // The list of losses can be shorter than their count; with 20 listed of 25, the line
            // says "and 5 more places".
            if (set.lossCount > set.losses.size())
                out += QStringLiteral("    and %1 more places\n").arg(set.lossCount - set.losses.size());
        }
        out += set.whole() ? QStringLiteral("  Whole: every image matches its recorded checksums.\n")
                           : QStringLiteral("  Not whole.\n");
    }
    return out;
}

} // namespace

int runRepair(const QString &folder, CliProgress &progress)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw TFileError(QStringLiteral("Cannot open folder \"%1\". %2")
                             .arg(folder, info.exists() ? QStringLiteral("Not a folder") : QStringLiteral("No such file or directory")));
    DiskWriteControl control;
    ParityFolderRepair::Report report;
    int signal = 0;
    {
        const CliInterrupt interrupt(control);
        QString lastStep;
        report = ParityFolderRepair::run(info.absoluteFilePath(), [&](const QString &what, qint64 done, qint64 total) {
            // step() shows its text at once with no interval, so it is called only when the step
            // changes; otherwise each callback would print a line when not on a terminal.
            if (what != lastStep) {
                progress.step(what);
                lastStep = what;
            }
            Q_UNUSED(done);
            Q_UNUSED(total);
            // False once the run is cancelled, which is how an interrupt reaches the repair.
            return !control.isCancelled();
        });
        signal = interrupt.caughtSignal();
    }
    // Clears the progress line first, as standard output may be the same terminal.
    progress.finish();
    // An interrupted run ends here, before any report is printed.
    if (signal != 0) {
        progress.warn(QStringLiteral("stopped; images rebuilt before stay"));
        CliInterrupt::endBy(signal);
    }
    const QByteArray text = reportText(report).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    // Flushed before the notes, so that they follow the report when both streams go to the same
    // place.
    std::fflush(stdout);
    for (const QString &note : report.notes)
        progress.warn(note);
    return report.whole() ? ExitDone : ExitFile;
}
