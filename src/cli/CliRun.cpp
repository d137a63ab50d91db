#include "CliRun.h"

#include "CatalogError.h"
#include "CatalogRecorder.h"
#include "CliArchive.h"
#include "CliExit.h"
#include "CliInterrupt.h"
#include "CliNewOnly.h"
#include "CliParity.h"
#include "CliProgress.h"
#include "DiscIndexBound.h"
#include "DiscMedium.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "DiskImageCheck.h"
#include "DiskLayout.h"
#include "DiskNaming.h"
#include "DiskSizeNames.h"
#include "DiskWriteControl.h"
#include "DiskWriteJob.h"
#include "FileError.h"
#include "FileSystem.h"
#include "FinishedDisk.h"
#include "JsonReport.h"
#include "ParityImage.h"
#include "ListFileForm.h"
#include "ReportFile.h"
#include "ResultReport.h"
#include "Settings.h"
#include "StringTable.h"
#include "WriteTemporary.h"
#include "WriteText.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <unistd.h>

namespace {

// Paths from the command line as the window would get them from a drop:
// absolute, without "." and ".." steps or a trailing separator. Made by
// text alone, so that a name that is not UTF-8 keeps its bytes.
QString absolute(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString full = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

void writeStandardOutput(const QByteArray &bytes)
{
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || out.write(bytes) != bytes.size()
        || !out.flush())
        throw TFileError::unableToWrite(QStringLiteral("standard output"));
}

QString plural(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

CliRun::CliRun(const CliOptions &options, CliProgress &progress) : m_options(options), m_progress(progress)
{
}

int CliRun::exec()
{
    readPlan();
    chooseDisks();
    buildList();
    refuseOutputsOntoInputs();
    if (m_options.newOnly)
        m_news = keepOnlyNew(m_list, m_options, m_progress);
    measure();
    pinPlan();
    collate();
    writeDisks();
    writeOutputs();
    return finish();
}

void CliRun::readPlan()
{
    if (!m_options.planFile.isEmpty())
        m_plan = readPlanFile(m_options.planFile);
}

// Given on the command line, else as the plan was made, else as the window
// starts without settings.ini.
void CliRun::chooseDisks()
{
    if (m_options.medium) {
        m_medium = m_options.medium;
    } else if (!m_options.capacity && m_plan && !m_plan->medium.isEmpty()) {
        m_medium = mediumByName(m_plan->medium);
        if (!m_medium)
            throw TFileError(QStringLiteral("\"%1\" is not a plan: \"%2\" is no medium")
                                 .arg(TFileError::shownName(m_options.planFile), m_plan->medium));
    }

    // Keeping the structure plans the folders above the elements on a
    // medium; without one there is nothing to plan it for, unless writing.
    if (m_options.keepStructure && !m_medium && !m_options.write)
        throw CliUsageError{m_plan ? QStringLiteral("--keep-structure needs --write or --medium: the plan \"%1\" was made "
                                                    "without a medium")
                                         .arg(TFileError::shownName(m_options.planFile))
                                   : QStringLiteral("--keep-structure needs --write or --medium")};

    if (m_medium)
        m_diskBytes = m_medium->bytes();
    else if (m_options.capacity)
        m_diskBytes = *m_options.capacity;
    else if (m_plan)
        m_diskBytes = m_plan->capacity;
    else
        m_diskBytes = defaultDiskSize();

    if (m_options.method)
        m_method = *m_options.method;
    else if (const auto planned = m_plan ? collateMethodByName(m_plan->method) : std::nullopt)
        m_method = *planned;
    else
        m_method = TSettings().FastMethod ? CollateMethod::Fast : CollateMethod::Standard;
}

void CliRun::buildList()
{
    m_progress.step(QStringLiteral("Reading the elements"));
    if (!m_options.listFile.isEmpty()) {
        // The window leaves its list alone when the name is no file; here
        // that is an error, so a mistyped name cannot plan an empty list.
        const QFileInfo info(m_options.listFile);
        if (!info.exists())
            throw TFileError::cannotOpen(TFileError::shownName(m_options.listFile), QStringLiteral("No such file or directory"));
        if (info.isDir())
            throw TFileError::cannotOpen(TFileError::shownName(m_options.listFile), QStringLiteral("Is a folder"));
        m_list.LoadFromFile(m_options.listFile);
    }
    for (const QString &folder : m_options.fromFolders) {
        const QString path = absolute(folder);
        if (!FolderExists(path)) {
            const QString reason = QFileInfo::exists(path) ? QStringLiteral("Not a folder")
                                                           : QStringLiteral("No such file or directory");
            throw TFileError(QStringLiteral("Cannot open folder \"%1\". %2").arg(path, reason));
        }
        // The window adds nothing from a folder it cannot read, without a word.
        const QFileInfo info(path);
        if (!info.isReadable() || !info.isExecutable())
            throw TFileError(QStringLiteral("Cannot open folder \"%1\". Permission denied").arg(path));
        m_list.AddFromFolder(path);
    }
    for (const QString &path : m_options.paths)
        m_list.AddPath(absolute(path));
}

// After measuring: an element of the plan whose bytes changed since is not
// pinned, and is reported.
void CliRun::pinPlan()
{
    if (!m_plan)
        return;
    PlanApplied applied = applyPlan(m_list, *m_plan);
    m_changed = std::move(applied.changed);
    m_progress.step(QStringLiteral("%1 of the plan keep their disks")
                        .arg(plural(applied.pinned, "element", "elements")));
}

// CalcSizes, one element at a time so that the progress can follow. The
// paths were looked up just before, in buildList: a file's length is taken
// from that lookup; folders are walked.
void CliRun::measure()
{
    const int total = m_list.Count();
    for (int i = 0; i < total; ++i) {
        TElement *e = m_list.GetElement(i);
        m_progress.measuring(i + 1, total, e->Items.empty() ? QString() : e->Items.front().Path);
        e->CalcSize(TFileLengths::FromLastLookup);
    }
    if (m_list.SortMode == smSizeDesc || m_list.SortMode == smSizeAsc)
        m_list.Sort(m_list.SortMode);
}

// As the window's "Start collating" does, and its refresh after; with a
// medium, on the elements' on-disc costs, and each disk's exact image after.
void CliRun::collate()
{
    m_progress.step(QStringLiteral("Collating %1 (%2 method)")
                        .arg(plural(m_list.Count(), "element", "elements"), methodName()));
    TPlanRequest request{m_method, m_medium, m_diskBytes,
                         m_options.keepStructure ? DiskPlacement::KeepStructure : DiskPlacement::AtRoot, m_options.maxDisks};
    request.Split = m_options.split;
    request.SplitAt = m_options.splitAt;
    // Disks written by this run name a file that changed since the plan.
    request.KeepFolders = bool(m_options.write);
    // With parity images every disk leaves their room, which grows with the
    // number of disks.
    if (m_medium)
        request.ReserveFor = ParityImage::reserveFor(m_medium->bytes(), m_options.parity);
    // With the set's indexes inside the discs, every disc leaves the room of
    // the indexes of the whole set, which the last disc carries.
    if (m_options.write && m_options.write->discIndex) {
        const auto parity = request.ReserveFor;
        const auto indexes = DiscIndexBound::reserveFor(DiscIndexBound::linesOf(m_list), m_medium != nullptr);
        request.ReserveFor = [parity, indexes](int disks) { return (parity ? parity(disks) : 0) + indexes(disks); };
    }
    if (m_medium)
        m_progress.step(QStringLiteral("Measuring the disk images"));
    m_run = RunPlan(m_list, request);
}

// The window's "Save text files for Linux tools", for the text report and
// the saved list.
TTextForm CliRun::textForm() const
{
    return m_options.unixText ? TTextForm::Utf8Lf : TTextForm::Utf16Crlf;
}

QString CliRun::methodName() const
{
    return collateMethodName(m_method);
}

// The report and the saved list go where no input of the run is: onto the
// list being read, a planned path or a file inside a planned folder, they
// would destroy what they describe. Compared as the files they name, links
// resolved; a name that does not exist yet is no input.
void CliRun::refuseOutputsOntoInputs() const
{
    const auto refuse = [this](const QString &name, const char *option, bool mayBeList) {
        if (name.isEmpty() || name == QLatin1String("-"))
            return;
        const QString output = QFileInfo(name).canonicalFilePath();
        if (output.isEmpty())
            return;
        if (!mayBeList && !m_options.listFile.isEmpty() && output == QFileInfo(m_options.listFile).canonicalFilePath())
            throw CliUsageError{QStringLiteral("%1: \"%2\" is the --list file this run reads: choose another file")
                                    .arg(QLatin1String(option), TFileError::shownName(name))};
        for (int i = 0; i < m_list.Count(); ++i) {
            for (const TItem &item : m_list.GetElement(i)->Items) {
                const QString input = QFileInfo(item.Path).canonicalFilePath();
                if (!input.isEmpty() && (output == input || output.startsWith(input + QLatin1Char('/'))))
                    throw CliUsageError{QStringLiteral("%1: \"%2\" is an element of this run, or inside one: choose "
                                                       "another file")
                                            .arg(QLatin1String(option), TFileError::shownName(name))};
            }
        }
    };
    refuse(m_options.outputFile, "-o", false);
    refuse(m_options.saveList, "--save-list", true);
}

// Every target of every disk, checked before the first is written, so that
// a refusal leaves the folder as it was. Without --force a disk whose files
// all exist is kept when an earlier run finished it for this plan (a run
// that was stopped goes on where it was); any other existing file stops the
// run. Something this program did not make at a temporary name stops it
// too; its own leftovers are cleared by the job. The disks to write remain.
QList<DiskPlan> CliRun::refuseExistingDisks(const DiskWriteOptions &write, const QList<DiskPlan> &disks)
{
    QList<DiskPlan> toWrite;
    DiskWriteControl control;
    for (const DiskPlan &disk : disks) {
        const QStringList targets = DiskWriteJob::targetsOf(write, disk.number);
        QStringList existing;
        for (qsizetype i = 0; i < targets.size(); ++i) {
            const QFileInfo info(targets[i]);
            if (info.exists() || info.isSymLink())
                existing << info.filePath();
            const QString temporary = WriteTemporary::nameOf(targets[i]);
            const bool folder = i == 0 && write.form == DiskForm::Folder;
            if (WriteTemporary::stateOf(temporary, folder) == WriteTemporary::State::Foreign)
                throw TFileError(writeText("WriteForeignTemporary", {temporary}));
        }
        if (existing.isEmpty() || m_options.force) {
            toWrite << disk;
            continue;
        }
        DiskWriteResult kept;
        if (existing.size() < targets.size() || !FinishedDisk::matches(write, disk, control, &kept.files))
            throw TFileError(QStringLiteral("\"%1\" exists: give --force to replace it").arg(existing.front()));
        kept.diskNumber = disk.number;
        kept.path = targets.front();
        kept.volumeId = DiskNaming::volumeId(write.label, disk.number);
        kept.status = write.form == DiskForm::Image ? DiskWriteResult::Status::Verified : DiskWriteResult::Status::Written;
        kept.message = writeText("WriteKept");
        // Killed after finishing the disk but before recording it: recorded now.
        const QString unrecorded = CatalogRecorder::recordKept(cliCatalogFile(m_options.catalogFile),
                                                               m_medium ? m_medium->Name : QString(), kept);
        if (!unrecorded.isEmpty()) {
            kept.message += QStringLiteral(". ") + unrecorded;
            m_progress.warn(QStringLiteral("disk %1: %2").arg(disk.number).arg(unrecorded));
        }
        m_written.insert(disk.number, kept);
        for (qsizetype i = 0; i < targets.size(); ++i) {
            QString ignored; // a leftover of a replacing run that was stopped
            WriteTemporary::clear(WriteTemporary::nameOf(targets[i]), i == 0 && write.form == DiskForm::Folder, &ignored);
        }
        m_progress.warn(QStringLiteral("disk %1 kept: \"%2\" was finished by an earlier run and matches the plan")
                            .arg(disk.number)
                            .arg(kept.path));
    }
    return toWrite;
}

void CliRun::writeDisks()
{
    if (!m_options.write)
        return;
    DiskWriteOptions write = *m_options.write;
    write.targetFolder = absolute(write.targetFolder);
    if (write.label.isEmpty())
        write.label = DiskNaming::defaultLabel(QDate::currentDate());
    const QFileInfo to(write.targetFolder);
    if ((to.exists() || to.isSymLink()) && !to.isDir())
        throw TFileError(QStringLiteral("Cannot write the disks into \"%1\". Not a folder").arg(write.targetFolder));
    const QList<DiskPlan> planned = DiskLayout::plan(
        m_list, m_options.keepStructure ? DiskLayout::Placement::KeepStructure : DiskLayout::Placement::AtRoot,
        m_run.Folders.get());
    if (!m_options.force)
        for (const QString &file : parityTargets(write, m_options.parity))
            if (QFileInfo(file).exists() || QFileInfo(file).isSymLink())
                throw TFileError(QStringLiteral("\"%1\" exists: give --force to replace it").arg(file));
    // The disks an earlier run finished for this plan are kept, not written again.
    const QList<DiskPlan> disks = refuseExistingDisks(write, planned);

    DiskWriteJob job(disks, write);
    job.setHashImages(m_options.parity > 0);
    // The discs kept from the earlier run give their indexes to the later
    // discs of the set, read from their own (a kept disc without one gives
    // none).
    if (write.discIndex) {
        QList<DiscIndexDisc> kept;
        for (const DiskWriteResult &result : std::as_const(m_written)) {
            try {
                DiscIndexDisc index;
                if (DiscRecords::ownIndex(DiscSource(result.path), &index))
                    kept.append(index);
            } catch (const CatalogError &e) {
                m_progress.warn(e.message);
            }
        }
        job.setKeptIndexes(kept);
    }
    if (m_options.force)
        job.setOverwriteQuestion([](const QString &) { return true; });
    job.setRecorder(CatalogRecorder::forJob(cliCatalogFile(m_options.catalogFile), m_medium ? m_medium->Name : QString()));
    QObject::connect(&job, &DiskWriteJob::progress, &job,
                     [this](const DiskWriteProgress &progress) { m_progress.writing(progress); });
    QObject::connect(&job, &DiskWriteJob::diskFinished, &job, [this](const DiskWriteResult &result) {
        m_written.insert(result.diskNumber, result);
        switch (result.status) {
        case DiskWriteResult::Status::Verified:
            m_progress.note(QStringLiteral("Disk %1 verified: %2").arg(result.diskNumber).arg(result.path));
            if (!result.message.isEmpty())
                m_progress.warn(QStringLiteral("disk %1: %2").arg(result.diskNumber).arg(result.message));
            break;
        case DiskWriteResult::Status::Written:
            m_progress.note(QStringLiteral("Disk %1 written: %2").arg(result.diskNumber).arg(result.path));
            if (!result.message.isEmpty())
                m_progress.warn(QStringLiteral("disk %1: %2").arg(result.diskNumber).arg(result.message));
            break;
        case DiskWriteResult::Status::Cancelled:
            break;
        case DiskWriteResult::Status::Failed:
        case DiskWriteResult::Status::Skipped:
            m_writeFailed = true;
            m_progress.warn(QStringLiteral("disk %1 failed: %2").arg(result.diskNumber).arg(result.message));
            break;
        }
    });
    m_progress.step(QStringLiteral("Writing %1 into %2").arg(plural(disks.size(), "disk", "disks"), write.targetFolder));
    int signal = 0;
    {
        const CliInterrupt interrupt(job);
        job.run();
        signal = interrupt.caughtSignal();
    }
    if (signal != 0) {
        QStringList kept;
        for (const DiskWriteResult &result : std::as_const(m_written))
            if (result.status == DiskWriteResult::Status::Verified || result.status == DiskWriteResult::Status::Written)
                kept << result.path;
        m_progress.warn(kept.isEmpty() ? QStringLiteral("stopped; no disk was finished")
                                       : QStringLiteral("stopped; finished and kept: %1").arg(kept.join(QStringLiteral(", "))));
        CliInterrupt::endBy(signal);
    }
    if (m_options.parity > 0)
        m_parityWritten = writeParityImages(write, planned, m_written, m_options.parity, m_options.force,
                                            cliCatalogFile(m_options.catalogFile), m_medium ? m_medium->Name : QString(),
                                            m_progress, &m_writeFailed);
}

// The parity images written, for the text and HTML reports.
QList<ReportParityImage> CliRun::parityReported() const
{
    QList<ReportParityImage> images;
    for (const DiskWriteResult &r : m_parityWritten)
        if (r.status == DiskWriteResult::Status::Verified)
            images.append({QFileInfo(r.path).fileName(), r.volumeId, QFileInfo(r.path).size()});
    return images;
}

QByteArray CliRun::report() const
{
    const QList<ReportParityImage> parity = parityReported();
    switch (m_options.format) {
    case ReportFormat::Json:
    {
        JsonReportInfo info{methodName(), m_medium ? mediumName(*m_medium) : QString(), {}, m_written, m_parityWritten, {}, {}};
        if (m_plan)
            info.changed = m_changed;
        info.news = m_news;
        for (const TDiskImageSize &disk : m_run.Medium ? m_run.Medium->Disks : std::vector<TDiskImageSize>())
            if (disk.DiscBytes >= 0)
                info.onDiscBytes.insert(disk.Number, disk.DiscBytes);
        return jsonReport(m_list, info);
    }
    case ReportFormat::Text:
        return reportFileBytes(GenerateResult(m_list, false, m_options.shortNames, m_run.mediumReport(),
                                              QString(), &m_changed, m_news ? &*m_news : nullptr, &parity),
                               textForm());
    case ReportFormat::Html:
        return reportFileBytes(GenerateResult(m_list, true, m_options.shortNames, m_run.mediumReport(),
                                              QString(), &m_changed, m_news ? &*m_news : nullptr, &parity));
    }
    return QByteArray();
}

void CliRun::writeOutputs()
{
    m_progress.step(QStringLiteral("Writing the report"));
    if (!m_options.saveList.isEmpty())
        SaveListFile(m_list, m_options.saveList, textForm());
    const QByteArray bytes = report();
    if (m_options.outputFile.isEmpty() || m_options.outputFile == QLatin1String("-"))
        writeStandardOutput(bytes);
    else
        writeReportFile(m_options.outputFile, bytes);
}

int CliRun::finish()
{
    m_progress.finish();
    // Only disks pinned by the plan can hold more than a disk: an element
    // found again may have grown since.
    for (int i = 0; i < m_list.UsedDiskCount; ++i) {
        const TDisk *disk = m_list.GetDisk(i);
        if (disk->UsedBytes > m_list.DiskCapacity)
            m_progress.warn(QStringLiteral("disk %1 holds %2 bytes, more than the disk size of %3 bytes")
                                .arg(disk->Number)
                                .arg(disk->UsedBytes)
                                .arg(m_list.DiskCapacity));
    }
    const bool allFit = reportMediumFit();
    const bool unchanged = reportChanged();
    const UnplacedCounts counts = countUnplaced(m_list);
    if (counts.oversized + counts.notPlaced + counts.missing == 0)
        return m_writeFailed ? ExitFile : allFit && unchanged ? ExitDone : ExitUnplaced;
    QStringList parts;
    if (counts.oversized > 0)
        parts << QStringLiteral("%1 larger than a disk").arg(counts.oversized);
    if (counts.notPlaced > 0)
        parts << QStringLiteral("%1 over the disk limit").arg(counts.notPlaced);
    if (counts.missing > 0)
        parts << QStringLiteral("%1 missing").arg(counts.missing);
    m_progress.warn(QStringLiteral("not on any disk: %1").arg(parts.join(QStringLiteral(", "))));
    return m_writeFailed ? ExitFile : ExitUnplaced;
}

// Each disk that does not fit the medium said plainly; false when one does not.
bool CliRun::reportMediumFit()
{
    if (!m_run.Medium)
        return true;
    bool allFit = true;
    for (const TDiskImageSize &disk : m_run.Medium->Disks) {
        if (disk.Fits)
            continue;
        allFit = false;
        if (disk.DiscBytes < 0)
            m_progress.warn(QStringLiteral("disk %1: its size on the disc could not be measured").arg(disk.Number));
        else
            m_progress.warn(QStringLiteral("disk %1 does not fit on %2: it takes %3 bytes on the disc, %4 more than the "
                                           "medium holds")
                                .arg(disk.Number)
                                .arg(m_run.Medium->MediumName)
                                .arg(disk.DiscBytes)
                                .arg(-disk.FreeBytes));
    }
    return allFit;
}

// Each element of the plan that changed since, said plainly; false when one did.
bool CliRun::reportChanged()
{
    for (const PlanChange &change : m_changed) {
        const TElement &e = *change.element;
        // One pass over the text: a "%1" in a path stays as it is.
        m_progress.warn(QStringLiteral("%1 changed since the plan: %2 bytes on disk %3 then, %4 bytes now; %5")
                            .arg(e.GetPaths(), QString::number(change.plannedBytes), QString::number(change.plannedDisk),
                                 QString::number(e.Bytes),
                                 e.DiskNo > 0 ? QStringLiteral("placed anew on disk %1").arg(e.DiskNo)
                                              : QStringLiteral("now on no disk")));
    }
    return m_changed.empty();
}
