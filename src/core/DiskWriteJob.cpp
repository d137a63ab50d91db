/*
 * Writes the planned disks one after the other as images, folders or burn lists, and gives one
 * result for each. For a disk, the existing targets are asked about first, then the sources are
 * collected, then the method for the chosen form does the work and saves the manifests. Output is
 * built under a temporary name and renamed once complete. The control object is shared by the
 * writers and the verifier: it carries cancellation and byte counts, and its reporter turns them
 * into progress signals. An empty error text after a failed step stands for cancellation.
 */
#include "DiskWriteJob.h"

#include "DiskContents.h"
#include "DiskFolderWriter.h"
#include "DiskImageWriter.h"
#include "DiskManifest.h"
#include "DiskNaming.h"
#include "FileError.h"
#include "GraftPointList.h"
#include "ImageVerifier.h"
#include "OriginalFileReader.h"
#include "TreeRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool exists(const QString &path)
{
    // QFileInfo::exists() follows links and is false for one whose target is gone, yet such a link
    // still occupies the name.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString reason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

DiskWriteJob::DiskWriteJob(QList<DiskPlan> disks, DiskWriteOptions options, QObject *parent)
    : QObject(parent), m_disks(std::move(disks)), m_options(std::move(options))
{
    qRegisterMetaType<DiskWriteProgress>();
    qRegisterMetaType<DiskWriteResult>();
    // The date is taken once here, so a job that runs past midnight keeps one label for all its
    // disks.
    if (m_options.label.isEmpty())
        m_options.label = DiskNaming::defaultLabel(QDate::currentDate());
    m_control.setReporter([this] { emitProgress(); });
}

// m_progress.jobBytesDone holds only the disks already finished. While writing, the current disk's
// bytes are added; while verifying, its whole total is, so the job does not seem to go back. With
// 100 finished and a disk of 50, 20 bytes written give 120, and 20 bytes verified give 150.
void DiskWriteJob::emitProgress()
{
    DiskWriteProgress now = m_progress;
    now.file = m_control.currentFile();
    now.diskBytesDone = m_control.bytes();
    if (now.phase == DiskWriteProgress::Phase::Writing)
        now.jobBytesDone += now.diskBytesDone;
    else
        now.jobBytesDone += now.diskBytesTotal;
    emit progress(now);
}

QStringList DiskWriteJob::targetsOf(const DiskWriteOptions &options, int diskNumber)
{
    QString name;
    switch (options.form) {
    case DiskForm::Image:
        name = DiskNaming::imageFileName(options.label, diskNumber);
        break;
    case DiskForm::Folder:
        name = DiskNaming::folderName(diskNumber);
        break;
    case DiskForm::List:
        name = DiskNaming::listFileName(diskNumber);
        break;
    }
    const QDir target(options.targetFolder);
    // The order matters: callers take the first path as the disk's own output.
    return {target.filePath(name), target.filePath(DiskNaming::checksumFileName(diskNumber)),
            target.filePath(DiskNaming::indexFileName(diskNumber))};
}

QList<DiskWriteResult> DiskWriteJob::run()
{
    QList<DiskWriteResult> results;
    m_progress = DiskWriteProgress();
    m_progress.diskCount = int(m_disks.size());
    for (const DiskPlan &disk : m_disks)
        m_progress.jobBytesTotal += disk.measuredBytes;
    for (qsizetype i = 0; i < m_disks.size(); ++i) {
        const DiskPlan &disk = m_disks[i];
        DiskWriteResult result;
        // Disks not begun after a cancel still get a result and a signal, so the results match the
        // plans one for one.
        if (m_control.isCancelled()) {
            result.diskNumber = disk.number;
            result.status = DiskWriteResult::Status::Cancelled;
            result.path = targetsOf(m_options, disk.number).front();
            result.message = QStringLiteral("Not begun: the job was cancelled");
        } else {
            m_progress.diskIndex = int(i);
            m_progress.diskNumber = disk.number;
            m_progress.phase = DiskWriteProgress::Phase::Writing;
            m_progress.diskBytesTotal = disk.measuredBytes;
            m_control.resetBytes();
            m_control.clearFailure();
            m_control.report(true);
            result = writeDisk(disk);
            // Added whatever the outcome, so a skipped or failed disk does not hold the job's
            // progress back. It must come after writeDisk(), whose reports add the current disk
            // themselves.
            m_progress.jobBytesDone += disk.measuredBytes;
        }
        results.append(result);
        emit diskFinished(result);
    }
    return results;
}

DiskWriteResult DiskWriteJob::writeDisk(const DiskPlan &disk)
{
    DiskWriteResult result;
    result.diskNumber = disk.number;
    result.volumeId = DiskNaming::volumeId(m_options.label, disk.number);
    const QStringList targets = targetsOf(m_options, disk.number);
    result.path = targets.front();
    const QDir target(m_options.targetFolder);
    for (const QString &path : targets) {
        // All three targets are settled before anything is written, and the first refusal skips
        // the whole disk. Without a question handler, an existing target counts as refused.
        if (exists(path) && !(m_question && m_question(path))) {
            result.status = DiskWriteResult::Status::Skipped;
            result.message = QStringLiteral("\"%1\" exists and was not replaced").arg(path);
            return result;
        }
    }
    if (!target.exists() && !QDir().mkpath(m_options.targetFolder)) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = QStringLiteral("Cannot create the folder \"%1\"").arg(m_options.targetFolder);
        return result;
    }

    QString error;
    const QList<DiskFile> files = DiskContents::collect(disk, &error, m_control.walkProgress());
    // The error text decides, not the list, which may be empty without a failure. An error wins
    // over a cancel.
    if (!error.isEmpty() || m_control.isCancelled()) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error.isEmpty() ? QStringLiteral("Cancelled; nothing of this disk was kept") : error;
        return result;
    }
    // From here on only file contents are counted. The measured size also holds the lengths of
    // links, which would keep the progress short of its total.
    m_progress.diskBytesTotal = DiskContents::fileBytes(files);
    bool ok = false;
    switch (m_options.form) {
    case DiskForm::Image:
        ok = writeImage(disk, files, result);
        break;
    case DiskForm::Folder:
        ok = writeFolder(disk, files, result);
        break;
    case DiskForm::List:
        ok = writeList(disk, files, result);
        break;
    }
    // A real failure keeps its own message even when the user cancelled as well.
    if (!ok && m_control.isCancelled() && result.status != DiskWriteResult::Status::Failed) {
        result.status = DiskWriteResult::Status::Cancelled;
        result.message = QStringLiteral("Cancelled; nothing of this disk was kept");
    }
    m_control.report(true);
    if (ok && m_recorder)
        result.message = m_recorder(result);
    return result;
}

// Writes to a ".part" file, checks it if asked, and only then renames it, so result.path does not
// hold an image that is unfinished or failed its check.
bool DiskWriteJob::writeImage(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    const QString part = result.path + QStringLiteral(".part");
    QString error;
    DiskImageWriter writer(m_control);
    if (!writer.write(files, DiskNaming::volumeId(m_options.label, disk.number), part, &error)) {
        result.status = m_control.isCancelled() && error.isEmpty() ? DiskWriteResult::Status::Cancelled
                                                                   : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    QHash<QString, QByteArray> md5s;
    if (m_options.verify) {
        m_progress.phase = DiskWriteProgress::Phase::Verifying;
        m_control.resetBytes();
        m_control.report(true);
        ImageVerifier verifier(m_control);
        if (!verifier.verify(part, files, &md5s, &error)) {
            QFile::remove(part);
            result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
            result.message = error;
            return false;
        }
    }
    // rename() replaces an existing image in one step, where QFile::rename() would refuse.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(result.path).constData()) != 0) {
        result.status = DiskWriteResult::Status::Failed;
        // The message is built before the part file is removed, since removing it may change
        // errno.
        result.message = QStringLiteral("Cannot rename \"%1\" to \"%2\". %3").arg(part, result.path, reason());
        QFile::remove(part);
        return false;
    }
    // The checksums come from the verifier, so without verifying there are none and no manifests
    // are saved. The image is already in place here: a failure marks the disk Failed but leaves
    // the image.
    if (m_options.verify && !saveManifests(disk, files, md5s, result))
        return false;
    result.status = m_options.verify ? DiskWriteResult::Status::Verified : DiskWriteResult::Status::Written;
    return true;
}

bool DiskWriteJob::writeFolder(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    const QString part = result.path + QStringLiteral(".part");
    if (exists(part))
        TreeRemover::remove(part); // left by an earlier job that did not end
    QHash<QString, QByteArray> md5s;
    QString error;
    DiskFolderWriter writer(m_control);
    if (!writer.write(files, part, m_options.copies, &md5s, &error)) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    const QString old = result.path + QStringLiteral(".old");
    // rename() cannot replace a folder that has contents, so the old one is moved aside first and
    // deleted only after the new one has taken its name.
    const bool replacing = exists(result.path);
    if (replacing && std::rename(QFile::encodeName(result.path).constData(), QFile::encodeName(old).constData()) != 0) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = QStringLiteral("Cannot replace \"%1\". %2").arg(result.path, reason());
        TreeRemover::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(result.path).constData()) != 0) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = QStringLiteral("Cannot rename \"%1\" to \"%2\". %3").arg(part, result.path, reason());
        TreeRemover::remove(part);
        // Puts the old folder back under its name, as the new one could not take it.
        if (replacing)
            std::rename(QFile::encodeName(old).constData(), QFile::encodeName(result.path).constData());
        return false;
    }
    if (replacing)
        TreeRemover::remove(old);
    if (!saveManifests(disk, files, md5s, result))
        return false;
    result.status = DiskWriteResult::Status::Written;
    return true;
}

bool DiskWriteJob::writeList(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    QString error;
    // Built before the files are read, so a path that the list cannot hold fails at once and not
    // after a long read.
    const QByteArray text = GraftPointList::text(disk, &error);
    if (!error.isEmpty()) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    QHash<QString, QByteArray> md5s;
    OriginalFileReader reader(m_control);
    for (const DiskFile &file : files) {
        if (file.kind != DiskFile::Kind::File)
            continue;
        QByteArray md5;
        // With -1 for the copy the file is only read and hashed. This also checks that its length
        // is still the collected one.
        if (!reader.read(file.sourcePath, file.size, -1, QString(), &md5, &error)) {
            result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
            result.message = error;
            return false;
        }
        md5s.insert(file.discPath, md5);
    }
    // Opened only after every file was read, so a cancel or a read error leaves an earlier list
    // untouched.
    QSaveFile list(result.path);
    if (!list.open(QIODevice::WriteOnly) || list.write(text) != text.size() || !list.commit()) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = QStringLiteral("Unable to write to %1. %2").arg(result.path, list.errorString());
        return false;
    }
    if (!saveManifests(disk, files, md5s, result))
        return false;
    result.status = DiskWriteResult::Status::Written;
    return true;
}

// Fills result.files and saves both manifests. The checksum text has one line per file, the index
// one line per plan entry. md5s is keyed by disc path and must hold each file, because value()
// gives an empty checksum for a missing key.
bool DiskWriteJob::saveManifests(const DiskPlan &disk, const QList<DiskFile> &files,
                                 const QHash<QString, QByteArray> &md5s, DiskWriteResult &result)
{
    DiskManifest manifest;
    result.files.clear();
    for (const DiskFile &file : files) {
        if (file.kind != DiskFile::Kind::File)
            continue;
        const QByteArray md5 = md5s.value(file.discPath);
        manifest.addFile(file.discPath, md5);
        result.files.append({file.discPath, file.sourcePath, file.size, file.mtime, md5});
    }
    for (const DiskEntry &entry : disk.entries)
        manifest.addEntry(entry.sourcePath, entry.discPath);
    const QDir target(m_options.targetFolder);
    try {
        manifest.save(target.filePath(DiskNaming::checksumFileName(disk.number)),
                      target.filePath(DiskNaming::indexFileName(disk.number)));
    } catch (const TFileError &e) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = e.message();
        return false;
    }
    return true;
}
