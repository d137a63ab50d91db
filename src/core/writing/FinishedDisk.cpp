/*
 * Decides whether a disk in the target folder can be kept, by rebuilding what the plan would
 * produce and comparing it with what is there. The checks run one after another and the first
 * mismatch ends them: kinds of the target files, the current file list, the index, then the
 * content by form. Both content branches fill one table of MD5s by disc path, from the image or
 * from the originals, and the checksum list is compared against that table. The caller's list is
 * filled only after everything has matched.
 */
#include "FinishedDisk.h"

#include "DiskFileList.h"
#include "DiskManifest.h"
#include "DiskWriteControl.h"
#include "DiskWriteJob.h"
#include "FileNameCodec.h"
#include "GraftPointList.h"
#include "ImageVerifier.h"
#include "OriginalFileReader.h"
#include "WholeFileDigests.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

bool isKind(const QString &path, mode_t kind)
{
    // lstat looks at the name itself, so a link to a right file or folder does not count.
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entry of the folder disk at root for a planned file, as a job makes it.
bool folderHolds(const QString &root, const DiskFile &file)
{
    const QByteArray path = EncodeFileName(root + QLatin1Char('/') + file.discPath);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    switch (file.kind) {
    case DiskFile::Kind::Folder:
        return S_ISDIR(st.st_mode);
    case DiskFile::Kind::SymLink: {
        // readlink adds no terminating zero, so the target is built from the returned length and
        // compared byte for byte.
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        return S_ISLNK(st.st_mode) && n >= 0 && QByteArray(target, n) == file.linkTarget;
    }
    case DiskFile::Kind::File:
        if (S_ISREG(st.st_mode))
            return st.st_size == file.size;
        if (S_ISLNK(st.st_mode)) { // to the original on another file system
            struct stat original;
            // stat follows the link here, so a dangling link or one to a folder gives false.
            return ::stat(path.constData(), &original) == 0 && S_ISREG(original.st_mode) && original.st_size == file.size;
        }
        return false;
    }
    return false;
}

} // namespace

bool FinishedDisk::matches(const DiskWriteOptions &options, const DiskPlan &disk, DiskWriteControl &control,
                           QList<WrittenFile> *written)
{
    // The order matters below: the disk itself comes first, its checksum list second, its index
    // third.
    const QStringList targets = DiskWriteJob::targetsOf(options, disk.number);
    const mode_t diskKind = options.form == DiskForm::Folder ? S_IFDIR : S_IFREG;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (!isKind(targets[i], i == 0 ? diskKind : S_IFREG))
            return false;
    QString error;
    const QList<DiskFile> files = DiskFileList::collect(disk, &error, control.walkProgress());
    // A cancelled walk may leave a short list, so it must not be compared.
    if (!error.isEmpty() || control.isCancelled())
        return false;
    WholeFileDigests whole(control);
    if (!whole.readFor(disk, &error))
        return false;
    DiskManifest manifest;
    manifest.addEntries(disk, whole.all());
    if (contentsOf(targets[2]) != manifest.indexText())
        return false;

    QHash<QString, QByteArray> md5s;
    switch (options.form) {
    case DiskForm::Image: {
        ImageVerifier verifier(control);
        if (!verifier.verify(targets[0], files, &md5s, &error, options.discIndex))
            return false;
        break;
    }
    case DiskForm::Folder:
    case DiskForm::List: {
        if (options.form == DiskForm::List && contentsOf(targets[0]) != GraftPointList::text(disk, &error))
            return false;
        OriginalFileReader reader(control);
        for (const DiskFile &file : files) {
            if (options.form == DiskForm::Folder && !folderHolds(targets[0], file))
                return false;
            if (file.kind != DiskFile::Kind::File)
                continue;
            QByteArray md5;
            // With -1 nothing is copied; the read yields the MD5 and fails if the original no
            // longer has the planned size.
            if (!reader.read(file, -1, QString(), &md5, &error))
                return false;
            md5s.insert(file.discPath, md5);
        }
        break;
    }
    }
    // Lines are joined in the order of the collected files and compared as bytes, so a list with
    // the same lines in another order differs.
    QByteArray checksums;
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            checksums += DiskManifest::checksumLine(file.discPath, md5s.value(file.discPath));
    if (contentsOf(targets[1]) != checksums)
        return false;
    if (written) {
        written->clear();
        for (const DiskFile &file : files)
            if (file.kind == DiskFile::Kind::File)
                written->append({file.discPath, file.sourcePath, file.size, file.mtime, md5s.value(file.discPath)});
    }
    return true;
}
