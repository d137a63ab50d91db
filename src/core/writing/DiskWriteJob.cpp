/*
 * Takes the planned disks one after another and makes each under temporary names, then renames the
 * results into place. writeDisk checks the targets and lists the files, then hands over to
 * writeImage, writeFolder or writeList, which share the staging and commit steps. m_staged pairs
 * the temporary and final names of the current disk, and m_made tells which temporaries this job
 * has made, so that cleaning up touches only those. m_control carries cancel, failure and byte
 * counts between the job and its helpers. m_setIndexes grows as discs finish, so that later ones
 * can carry the indexes of earlier ones.
 */
#include "DiskWriteJob.h"

#include "DiscImageFormat.h"
#include "DiskFileList.h"
#include "DiskFolderWriter.h"
#include "DiskImageWriter.h"
#include "DiskManifest.h"
#include "DiskNaming.h"
#include "FileNameCodec.h"
#include "GraftPointList.h"
#include "ImageVerifier.h"
#include "OriginalFileReader.h"
#include "SafeFile.h"
#include "TreeRemover.h"
#include "WriteTemporary.h"
#include "WriteText.h"

#include <QDateTime>
#include <QDir>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>

namespace {

// lstat looks at the name itself, so a link whose target is gone still counts as existing and the
// overwrite question is asked for it.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

// A device, FIFO or socket: never replaced, whatever the question says.
bool isSpecial(const QString &path)
{
    // A link is not special even when it points to a device, because the later rename replaces the
    // link and leaves what it points to alone.
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)
        && !S_ISLNK(st.st_mode);
}

// What a small file takes on its file system, as a bound.
qint64 blocksOf(qint64 bytes)
{
    constexpr qint64 block = 4096;
    // Rounds up to whole blocks of 4096: 0 stays 0, 1 and 4096 give 4096, and 4097 gives 8192.
    return (bytes + block - 1) / block * block;
}

// Writes the folder's entries to the disk, so that the renames that made a
// disk's files visible survive a power cut.
void syncFolder(const QString &folder)
{
    // A folder that cannot be opened is passed over: the sync does not decide the disk's result.
    const int fd = ::open(EncodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The MD5 of every file of the disk, read from its original; false, with
// result saying why, when one cannot be read or the job was cancelled.
bool readOriginalMd5s(DiskWriteControl &control, const QList<DiskFile> &files, QHash<QString, QByteArray> &md5s,
                      DiskWriteResult &result)
{
    OriginalFileReader reader(control);
    QString error;
    for (const DiskFile &file : files) {
        if (file.kind != DiskFile::Kind::File)
            continue;
        QByteArray md5;
        if (!reader.read(file, -1, QString(), &md5, &error)) {
            // A failed read with no error text means the job was cancelled. The calls to the
            // writers, the verifier and the whole-file digests further down are read the same way.
            result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
            result.message = error;
            return false;
        }
        // Keyed by the path on the disk, the key that the manifests, the index and the comparison
        // with the image look up.
        md5s.insert(file.discPath, md5);
    }
    return true;
}

} // namespace

DiskWriteJob::DiskWriteJob(QList<DiskPlan> disks, DiskWriteOptions options, QObject *parent)
    : QObject(parent), m_disks(std::move(disks)), m_options(std::move(options))
{
    // Both types travel in signals. When run() is on a worker thread the signals are queued, and
    // Qt can copy their arguments only if the types are registered.
    qRegisterMetaType<DiskWriteProgress>();
    qRegisterMetaType<DiskWriteResult>();
    if (m_options.label.isEmpty())
        m_options.label = DiskNaming::defaultLabel(QDate::currentDate());
    m_control.setReporter([this] { emitProgress(); });
}

// Works on a copy, so m_progress keeps only the sum of the disks already done. While writing, the
// current bytes are added to that sum; in the verify phase the whole disk counts as written, so
// the job's bar does not fall back when the byte count restarts. With one disk of 100 bytes done
// and a second of 100 under way, 40 bytes written give 140, and 40 bytes verified give 200.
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
    // The order is relied on elsewhere: front() is taken as the disk's own path, and m_staged,
    // filled in this order, is indexed with 1 for the checksums and 2 for the index.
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
        // After a cancel the loop still runs to its end, so each disk not begun gets its own
        // result and its diskFinished signal.
        if (m_control.isCancelled()) {
            result.diskNumber = disk.number;
            result.status = DiskWriteResult::Status::Cancelled;
            result.path = targetsOf(m_options, disk.number).front();
            result.message = writeText("WriteNotBegun");
        } else {
            m_progress.diskIndex = int(i);
            m_progress.diskNumber = disk.number;
            m_progress.phase = DiskWriteProgress::Phase::Writing;
            m_progress.diskBytesTotal = disk.measuredBytes;
            // The byte count and the failure belong to one disk. Left in place, an earlier disk's
            // failure would still be standing when the next one starts.
            m_control.resetBytes();
            m_control.clearFailure();
            m_control.report(true);
            result = writeDisk(disk);
            // Added whatever the result was, so a skipped or failed disk also moves the job's bar
            // on by its full share.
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
    const auto fail = [&result](const QString &message) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = message;
        return result;
    };
    // All three names are checked before anything is created, so a refusal here leaves the target
    // folder as it was. With no question set, an existing name is refused and the disk is skipped.
    for (const QString &path : targets) {
        if (isSpecial(path))
            return fail(writeText("WriteNotRegular", {path}));
        if (exists(path) && !(m_question && m_question(path))) {
            result.status = DiskWriteResult::Status::Skipped;
            result.message = writeText("WriteExistsNotReplaced", {path});
            return result;
        }
    }
    if (!QDir(m_options.targetFolder).exists() && !QDir().mkpath(m_options.targetFolder))
        return fail(writeText("WriteCannotCreateFolder", {m_options.targetFolder, systemReason(errno)}));
    // The names the disk's files are made under; what an earlier run of
    // this program left there is cleared, anything else stops the disk.
    m_staged.clear();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // Only the first target can be a folder, and only in the Folder form; the checksum list
        // and the index are plain files. commitStaged uses the flag to choose between a swap and a
        // simple rename.
        const bool folder = i == 0 && m_options.form == DiskForm::Folder;
        const QString temporary = WriteTemporary::nameOf(targets[i]);
        QString error;
        if (!WriteTemporary::clear(temporary, folder, &error))
            return fail(error);
        m_staged.append({temporary, targets[i], folder});
    }

    QString error;
    const QList<DiskFile> files = DiskFileList::collect(disk, &error, m_control.walkProgress());
    // The cancel flag is tested beside the error, so that a walk stopped by a cancel is not taken
    // for a complete list.
    if (!error.isEmpty() || m_control.isCancelled()) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error.isEmpty() ? writeText("WriteCancelledNothingKept") : error;
        return result;
    }
    // From here the disk's bar runs against the files just collected, no longer against the size
    // measured for the plan. The job's total keeps the measured sizes.
    m_progress.diskBytesTotal = DiskFileList::fileBytes(files);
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
    if (!ok) {
        discardStaged();
        // A step that ended in a real error keeps its Failed status and message even if a cancel
        // came as well, so the cause is not hidden.
        if (m_control.isCancelled() && result.status != DiskWriteResult::Status::Failed) {
            result.status = DiskWriteResult::Status::Cancelled;
            result.message = writeText("WriteCancelledNothingKept");
        }
    }
    m_control.report(true);
    if (ok && m_recorder)
        result.message = m_recorder(result);
    return result;
}

DiskManifest DiskWriteJob::manifestOf(const DiskPlan &disk, const QList<DiskFile> &files,
                                      const QHash<QString, QByteArray> &md5s, const QHash<QString, QByteArray> &wholeMd5s)
{
    // A file with no known MD5 gets 16 zero bytes, so its line has its final length either way.
    // The line for "a/b.txt" takes 32 + 2 + 7 + 1 = 42 bytes with or without the real digest.
    DiskManifest manifest;
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            manifest.addFile(file.discPath, md5s.value(file.discPath, QByteArray(16, '\0')));
    manifest.addEntries(disk, wholeMd5s);
    return manifest;
}

qint64 DiskWriteJob::manifestBytes(const DiskPlan &disk, const QList<DiskFile> &files)
{
    // Builds the real texts with no digests given, which works because a missing digest takes the
    // same room as a real one. A checksum list of 42 bytes and an index of 5000 bytes give 4096 +
    // 8192 = 12288.
    const DiskManifest sizes = manifestOf(disk, files, {}, {});
    return blocksOf(sizes.checksumText().size()) + blocksOf(sizes.indexText().size());
}

bool DiskWriteJob::writeImage(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    const QString part = m_staged.front().temporary;
    QString error;
    // Without verify an image carries no index, even when discIndex is set: the MD5s the index
    // names are compared with the image only when it is read back.
    const bool withIndex = m_options.discIndex && m_options.verify;
    // The disc's own index names its files' MD5s, read before the image is
    // made; the image read back must then give the same.
    QHash<QString, QByteArray> readMd5s;
    // The index files are added to this copy only. They are written and verified with the image,
    // while files, from which the manifests and result.files are made, stays the plan's own list.
    QList<DiskFile> all = files;
    DiscIndexDisc own;
    if (withIndex) {
        if (!readOriginalMd5s(m_control, files, readMd5s, result))
            return false;
        own = ownIndex(disk, files, readMd5s);
        all += indexFiles(own);
        m_control.resetBytes(); // the bar counts the image's bytes, as without the index
    }
    DiskImageWriter writer(m_control);
    writer.setHashImage(m_hashImages);
    // Without verify no manifests are made, so no room is asked for them.
    const qint64 beside = m_options.verify ? manifestBytes(disk, files) : 0;
    if (!writer.write(all, DiskNaming::volumeId(m_options.label, disk.number), part, beside, &error)) {
        result.status = m_control.isCancelled() && error.isEmpty() ? DiskWriteResult::Status::Cancelled
                                                                   : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    // From here on discardStaged removes the image if a later step fails.
    m_made.insert(part);
    result.imageMd5 = writer.imageMd5();
    if (!m_options.verify) {
        // With the two manifest entries left in, commitStaged would try to rename files that were
        // never made.
        m_staged.resize(1); // no checksums without reading the image back
        result.status = DiskWriteResult::Status::Written;
        return commitStaged(result);
    }
    m_progress.phase = DiskWriteProgress::Phase::Verifying;
    m_control.resetBytes();
    m_control.report(true);
    QHash<QString, QByteArray> md5s;
    ImageVerifier verifier(m_control);
    if (!verifier.verify(part, all, &md5s, &error)) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    // Empty without the index, so the loop then does nothing. With it, a file whose bytes changed
    // between the first read and the making of the image shows up here, because the index already
    // inside the image names the old MD5. A path missing from md5s yields an empty value and
    // differs too.
    for (auto read = readMd5s.constBegin(); read != readMd5s.constEnd(); ++read) {
        if (md5s.value(read.key()) != read.value()) {
            QString source;
            for (const DiskFile &file : files)
                if (file.discPath == read.key())
                    source = file.sourcePath;
            result.status = DiskWriteResult::Status::Failed;
            result.message = writeText("VerifyDiffers", {read.key(), source});
            return false;
        }
    }
    if (!stageManifests(disk, files, md5s, result))
        return false;
    // Set before the renames, because commitStaged changes the status only when it fails.
    result.status = DiskWriteResult::Status::Verified;
    if (!commitStaged(result))
        return false;
    if (withIndex) {
        // The session is read from the image under its final name, when the index inside it is
        // already fixed. These three values therefore reach only the copies of this index that
        // later discs carry. Appending after the commit keeps discs that failed out of the set.
        const DiscImageFormat::Session session = DiscImageFormat::sessionOf(
            DiscImageFormat::readBack(EncodeFileName(m_staged.front().target)));
        own.written = session.created;
        own.imageBytes = session.bytes;
        own.sessionMd5 = session.md5;
        m_setIndexes.append(own);
    }
    return true;
}

DiscIndexDisc DiskWriteJob::ownIndex(const DiskPlan &disk, const QList<DiskFile> &files,
                                     const QHash<QString, QByteArray> &md5s) const
{
    // Lists the entries of kind File alone. The fields written, imageBytes and sessionMd5 are not
    // set here; writeImage fills them in once the image exists.
    DiscIndexDisc own;
    own.volumeId = DiskNaming::volumeId(m_options.label, disk.number);
    own.number = disk.number;
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            own.files.append({file.discPath, file.sourcePath, file.size, file.mtime, md5s.value(file.discPath)});
    return own;
}

QList<DiskFile> DiskWriteJob::indexFiles(const DiscIndexDisc &own) const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Serves as the entry for the index folder and as the pattern for its files, which copy owner
    // and times from it and set their own kind, mode, path, size and content.
    DiskFile folder;
    folder.kind = DiskFile::Kind::Folder;
    folder.discPath = DiscIndex::folderName();
    folder.mode = S_IFDIR | 0755;
    folder.uid = ::getuid();
    folder.gid = ::getgid();
    folder.mtime = folder.atime = folder.ctime = now;
    QList<DiskFile> out{folder};
    const auto add = [&](const QString &discPath, QByteArray bytes) {
        DiskFile file = folder;
        file.kind = DiskFile::Kind::File;
        file.mode = S_IFREG | 0644;
        file.discPath = discPath;
        // The size must be taken before the next line moves the bytes away.
        file.size = bytes.size();
        file.content = std::make_shared<const QByteArray>(std::move(bytes));
        out.append(file);
    };
    // In byte order of the names, as the other folders of a disk.
    QList<const DiscIndexDisc *> discs;
    // Writing disk 3 with indexes of 1, 2 and 4 at hand takes 1 and 2, then adds its own. An index
    // with the same volume ID is left out because the file names are built from that ID and would
    // clash. The pointers stay valid because m_setIndexes does not change in this method.
    for (const DiscIndexDisc &disc : m_setIndexes)
        if (disc.number < own.number && disc.volumeId != own.volumeId)
            discs.append(&disc);
    discs.append(&own);
    std::sort(discs.begin(), discs.end(), [](const DiscIndexDisc *a, const DiscIndexDisc *b) {
        return EncodeFileName(a->volumeId) < EncodeFileName(b->volumeId);
    });
    for (const DiscIndexDisc *disc : std::as_const(discs)) {
        add(DiscIndex::tableName(disc->volumeId), DiscIndex::table(*disc));
        add(DiscIndex::textName(disc->volumeId), DiscIndex::text(*disc));
    }
    return out;
}

bool DiskWriteJob::writeIndexIntoFolder(const QString &folder, const DiscIndexDisc &own, DiskWriteResult &result)
{
    const QString indexFolder = QDir(folder).filePath(DiscIndex::folderName());
    // mkdir fails if the name is already there, so a disk whose own contents include a folder of
    // this name ends as failed and the two are not mixed.
    if (::mkdir(EncodeFileName(indexFolder).constData(), 0755) != 0) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = writeText("WriteCannotCreateFolder", {indexFolder, systemReason(errno)});
        return false;
    }
    for (const DiskFile &file : indexFiles(own)) {
        // The folder entry leads the list and has just been made above; it has no content to
        // write.
        if (file.kind != DiskFile::Kind::File)
            continue;
        const QString path = QDir(folder).filePath(file.discPath);
        const QString failure = SafeFile::writeNew(path, *file.content);
        if (!failure.isEmpty()) {
            result.status = DiskWriteResult::Status::Failed;
            result.message = writeText("WriteCannotCreateFile", {path, failure});
            return false;
        }
    }
    syncFolder(indexFolder);
    return true;
}

bool DiskWriteJob::writeFolder(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    const QString part = m_staged.front().temporary;
    QHash<QString, QByteArray> md5s;
    QString error;
    DiskFolderWriter writer(m_control);
    // The writer hands back the MD5s of the files, so the index can be made afterwards and needs
    // no separate read of the originals as an image does.
    if (!writer.write(files, part, m_options.copies, manifestBytes(disk, files), &md5s, &error)) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    // Recorded before the index goes in, so that a failure there removes the whole folder, with
    // the files already in it.
    m_made.insert(part);
    DiscIndexDisc own;
    if (m_options.discIndex) {
        own = ownIndex(disk, files, md5s);
        if (!writeIndexIntoFolder(part, own, result))
            return false;
    }
    if (!stageManifests(disk, files, md5s, result))
        return false;
    result.status = DiskWriteResult::Status::Written;
    if (!commitStaged(result))
        return false;
    // Only after the commit, so that later disks do not carry the index of a folder that never got
    // its name.
    if (m_options.discIndex)
        m_setIndexes.append(own);
    return true;
}

bool DiskWriteJob::writeList(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result)
{
    QString error;
    // Whatever can refuse the list, be it parts, the list's own text or lack of space, is checked
    // before the originals are read, which is the long step.
    QByteArray text;
    // A burn list names whole files: a part has no path of its own to name.
    for (const DiskEntry &entry : disk.entries)
        if (entry.partOf > 0 && error.isEmpty())
            error = writeText("WriteListNoParts", {entry.sourcePath});
    if (error.isEmpty())
        text = GraftPointList::text(disk, &error);
    if (!error.isEmpty()) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    const QString folder = m_options.targetFolder;
    // The list and the two manifests are all that is written here, since the files themselves stay
    // where they are. If the storage is not valid, its free space is unknown and the check is left
    // out.
    const qint64 needed = blocksOf(text.size()) + manifestBytes(disk, files);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < needed) {
        result.status = DiskWriteResult::Status::Failed;
        result.message = writeText("WriteNoSpaceList", {folder, QString::number(needed),
                                                        QString::number(storage.bytesAvailable())});
        return false;
    }
    // The originals are read in full only for their MD5s, which go into the checksum list.
    QHash<QString, QByteArray> md5s;
    if (!readOriginalMd5s(m_control, files, md5s, result))
        return false;
    if (!stageFile(m_staged.front().temporary, text, result) || !stageManifests(disk, files, md5s, result))
        return false;
    result.status = DiskWriteResult::Status::Written;
    return commitStaged(result);
}

bool DiskWriteJob::stageFile(const QString &temporary, const QByteArray &bytes, DiskWriteResult &result)
{
    // The name enters m_made only after a successful write, so discardStaged does not remove
    // something at that name that this job did not make.
    const QString failure = SafeFile::writeNew(temporary, bytes);
    if (failure.isEmpty()) {
        m_made.insert(temporary);
        return true;
    }
    result.status = DiskWriteResult::Status::Failed;
    result.message = writeText("WriteCannotCreateFile", {temporary, failure});
    return false;
}

bool DiskWriteJob::stageManifests(const DiskPlan &disk, const QList<DiskFile> &files,
                                  const QHash<QString, QByteArray> &md5s, DiskWriteResult &result)
{
    QString error;
    // Has to come before all() is used below: the index lines of split files name the MD5 of the
    // whole file, which the parts on this disk alone cannot give.
    if (!m_wholeMd5s.readFor(disk, &error)) {
        result.status = error.isEmpty() ? DiskWriteResult::Status::Cancelled : DiskWriteResult::Status::Failed;
        result.message = error;
        return false;
    }
    const DiskManifest manifest = manifestOf(disk, files, md5s, m_wholeMd5s.all());
    // Filled here and not in the writers, so an image written without verify, which skips this
    // method, ends with no files listed in its result.
    result.files.clear();
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            result.files.append({file.discPath, file.sourcePath, file.size, file.mtime, md5s.value(file.discPath)});
    return stageFile(m_staged[1].temporary, manifest.checksumText(), result)
        && stageFile(m_staged[2].temporary, manifest.indexText(), result);
}

// Gives every file of the disk its name, once all of them are whole. A name
// that holds a file or a link (replaced when the question said yes) is
// replaced by the new file, never written through; a folder disk takes the
// old folder's place in one step and the old one is removed after.
bool DiskWriteJob::commitStaged(DiskWriteResult &result)
{
    for (const Staged &staged : std::as_const(m_staged)) {
        const QByteArray from = EncodeFileName(staged.temporary);
        const QByteArray to = EncodeFileName(staged.target);
        QString failure;
        // Checked a second time because making the disk can take long, and the name may hold
        // something else by now than when writeDisk looked.
        if (isSpecial(staged.target)) {
            failure = writeText("WriteNotRegular", {staged.target});
        } else if (staged.folder && exists(staged.target)) {
            QString why;
            // The swap exchanges both names in one step, so there is no moment without a folder at
            // the target. The three error codes tested after it mean that the kernel or file
            // system has no such swap; the old folder must then go first, because a plain rename
            // cannot replace a folder that is not empty. Other errors leave the old folder in
            // place.
            if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
                // After the swap the temporary name holds the old folder, so this removes the old
                // disk and not the new one. If it fails, the name is still in m_made and
                // discardStaged tries once more.
                if (!TreeRemover::remove(staged.temporary, &why))
                    failure = why; // the new folder is in place; the old one could not be removed in full
            } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                failure = writeText("WriteCannotReplace", {staged.target, systemReason(errno)});
            } else if (!TreeRemover::remove(staged.target, &why)) { // a file system that cannot swap (FAT before Linux 6.0)
                failure = why;
            } else if (std::rename(from.constData(), to.constData()) != 0) {
                failure = writeText("WriteCannotRename", {staged.temporary, staged.target, systemReason(errno)});
            }
        } else if (std::rename(from.constData(), to.constData()) != 0) {
            failure = writeText("WriteCannotRename", {staged.temporary, staged.target, systemReason(errno)});
        }
        if (!failure.isEmpty()) {
            result.status = DiskWriteResult::Status::Failed;
            result.message = failure;
            return false;
        }
        // The temporary name is used up, and discardStaged must no longer count it as the job's
        // own.
        m_made.remove(staged.temporary);
    }
    // The targets all lie directly in this folder, so one sync after the loop covers every rename.
    syncFolder(m_options.targetFolder);
    return true;
}

// Removes what this job made under the temporary names of the disk, and
// nothing else.
void DiskWriteJob::discardStaged()
{
    for (const Staged &staged : std::as_const(m_staged))
        if (m_made.contains(staged.temporary))
            TreeRemover::remove(staged.temporary);
    // Emptied as a whole, so the next disk starts with no name counted as made.
    m_made.clear();
}
