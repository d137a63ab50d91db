/*
 * Builds one disk's contents as a folder tree and collects the MD5 of each file in it. write
 * checks the free space, creates the disk's folder and has fill work through the list in order; if
 * fill fails or is cancelled, the whole tree is removed again. The list must name a folder before
 * what it holds: makeParents creates a missing parent itself, and the folder's own entry would
 * then fail because the name exists.
 */
#include "DiskFolderWriter.h"

#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "HeldFolder.h"
#include "LongPath.h"
#include "OriginalFileReader.h"
#include "TreeRemover.h"
#include "WriteText.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kBlockBytes = 4096;

// Reads errno, so it must be called before anything else can change it.
QString reason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

// Counts whole blocks, starting with one for the disk's own folder. Folders and symbolic links
// take one each, a copied file or a part is rounded up (5000 bytes count 8192), and a whole file
// that is only linked counts nothing.
qint64 DiskFolderWriter::spaceNeeded(const QList<DiskFile> &files, bool copies)
{
    qint64 bytes = kBlockBytes;
    for (const DiskFile &file : files) {
        if (file.kind == DiskFile::Kind::Folder)
            bytes += kBlockBytes;
        else if (file.kind == DiskFile::Kind::SymLink || (!copies && !file.isPart()))
            bytes += file.kind == DiskFile::Kind::SymLink ? kBlockBytes : 0;
        else
            bytes += (file.size + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    }
    return bytes;
}

bool DiskFolderWriter::write(const QList<DiskFile> &files, const QString &folderPath, bool copies, qint64 besideBytes,
                             QHash<QString, QByteArray> *md5s, QString *error)
{
    // The disk's folder does not exist yet, so the free space is asked of its parent.
    const QString parent = QFileInfo(folderPath).absolutePath();
    QStorageInfo storage(parent);
    storage.refresh();
    const qint64 needed = spaceNeeded(files, copies) + besideBytes;
    if (storage.isValid() && storage.bytesAvailable() < needed) {
        *error = writeText("WriteNoSpaceFolder",
                           {parent, QString::number(needed), QString::number(storage.bytesAvailable())});
        return false;
    }
    // mkdir fails when the name already exists, so the removal below is reached only for a folder
    // this call has created.
    if (::mkdir(EncodeFileName(folderPath).constData(), 0777) != 0) {
        *error = writeText("WriteCannotCreateFolder", {folderPath, reason()});
        return false;
    }
    if (fill(files, folderPath, copies, md5s, error))
        return true;
    TreeRemover::remove(folderPath); // removes links, never what they point to
    return false;
}

// With the folder structure kept, an element lies below folders that are no
// entries of their own (2026-12 of 2026-12/raw): they are made on the way.
bool DiskFolderWriter::makeParents(HeldFolder &root, const QString &folderPath, const QString &discPath,
                                   QSet<QString> &folders, QString *error)
{
    // Climbs until it meets a folder already made, at the latest the root "", and creates the
    // missing ones on the way back, outermost first. For 2026-12/raw/a.jpg in an empty disk that
    // is 2026-12, then 2026-12/raw.
    const qsizetype slash = discPath.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QString() : discPath.left(slash);
    if (folders.contains(parent))
        return true;
    if (!makeParents(root, folderPath, parent, folders, error))
        return false;
    const QString target = folderPath + QLatin1Char('/') + parent;
    QByteArray name;
    const int at = root.parentOf(EncodeFileName(parent), &name);
    if (at < 0 || ::mkdirat(at, name.constData(), 0777) != 0) {
        *error = writeText("WriteCannotCreateFolder", {target, reason()});
        return false;
    }
    folders.insert(parent);
    return true;
}

bool DiskFolderWriter::fill(const QList<DiskFile> &files, const QString &folderPath, bool copies,
                            QHash<QString, QByteArray> *md5s, QString *error)
{
    OriginalFileReader reader(m_control);
    // Everything is made below the disk's folder as it was created, reached
    // from it without following links (HeldFolder).
    HeldFolder root(EncodeFileName(folderPath));
    if (!root.isValid()) {
        *error = writeText("WriteCannotCreateFolder", {folderPath, reason()});
        return false;
    }
    QSet<QString> folders{QString()}; // disc paths of the folders made so far; "" is the disk's root
    for (const DiskFile &file : files) {
        // Cancelling returns false without setting *error here.
        if (m_control.isCancelled())
            return false;
        if (!makeParents(root, folderPath, file.discPath, folders, error))
            return false;
        const QString target = folderPath + QLatin1Char('/') + file.discPath;
        QByteArray name;
        const int folder = root.parentOf(EncodeFileName(file.discPath), &name);
        switch (file.kind) {
        case DiskFile::Kind::Folder:
            if (folder < 0 || ::mkdirat(folder, name.constData(), 0777) != 0) {
                *error = writeText("WriteCannotCreateFolder", {target, reason()});
                return false;
            }
            // Recorded so that makeParents does not try to create it again for the entries below.
            folders.insert(file.discPath);
            break;
        case DiskFile::Kind::SymLink:
            if (folder < 0 || ::symlinkat(file.linkTarget.constData(), folder, name.constData()) != 0) {
                *error = writeText("WriteCannotCreateLink", {target, reason()});
                return false;
            }
            break;
        case DiskFile::Kind::File: {
            QByteArray md5;
            // A part is bytes of its file: always a copy.
            if (copies || file.isPart()) {
                // O_EXCL makes a name that already exists an error instead of overwriting it. The
                // file stays readable by its owner alone until its content is complete and its
                // real mode is set.
                const int fd = folder >= 0 ? ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600) : -1;
                if (fd < 0) {
                    *error = writeText("WriteCannotCreateFile", {target, reason()});
                    return false;
                }
                bool ok = reader.read(file, fd, target, &md5, error);
                // Set after the content, since writing would change the modification time again.
                // The mask drops the file type bits from the mode, and the times are whole seconds
                // because DiskFile keeps no finer ones.
                if (ok) {
                    ::fchmod(fd, file.mode & 07777);
                    const struct timespec times[2] = {{time_t(file.atime), 0}, {time_t(file.mtime), 0}};
                    ::futimens(fd, times);
                }
                // EINVAL means that the file does not support syncing, which is no write error.
                if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
                    *error = writeText("WriteUnableToWrite", {target, reason()});
                    ok = false;
                }
                // Closes the file after a failure too, but reports a failing close only when
                // nothing failed before, so the first message is kept.
                if (::close(fd) != 0 && ok) {
                    *error = writeText("WriteUnableToWrite", {target, reason()});
                    return false;
                }
                if (!ok)
                    return false;
            } else {
                const LongPath original(EncodeFileName(file.sourcePath));
                if (folder < 0 || !original.isValid()
                    || ::linkat(original.folder(), original.name(), folder, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
                    // Another file system, or one without hard links: point to the original instead.
                    const QByteArray absolute = EncodeFileName(QFileInfo(file.sourcePath).absoluteFilePath());
                    // The path must be absolute: a relative one would be resolved from the folder
                    // that holds the link.
                    if (folder < 0 || ::symlinkat(absolute.constData(), folder, name.constData()) != 0) {
                        *error = writeText("WriteCannotCreateLink", {target, reason()});
                        return false;
                    }
                }
                // With -1 as the descriptor there is no copy to write; the original is still read
                // in order to get its MD5.
                if (!reader.read(file.sourcePath, file.size, -1, QString(), &md5, error))
                    return false;
            }
            // Keyed by the path on the disc; folders and symbolic links get no entry.
            md5s->insert(file.discPath, md5);
            break;
        }
        }
    }
    return true;
}
