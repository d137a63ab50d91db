/*
 * Reads an original once, computing its MD5 and, if a descriptor is given, writing the same bytes
 * to a copy. Both public forms end in readRange(), which handles a whole file or a part cut from a
 * larger one. The size is checked against the plan in either case, and the MD5 is handed out only
 * on success. On a cancel the result is false with no error set.
 */
#include "OriginalFileReader.h"

#include "DiskFileList.h"
#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "LongPath.h"
#include "SafeFile.h"
#include "WriteText.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;

QString reason()
{
    // Reads errno, so it must be called before anything else can change it.
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

OriginalFileReader::OriginalFileReader(DiskWriteControl &control)
    : m_control(control), m_block(kBlockBytes, Qt::Uninitialized)
{
}

bool OriginalFileReader::read(const QString &path, qint64 size, int copyFd, const QString &copyName, QByteArray *md5,
                              QString *error)
{
    // The -1 as whole size marks a complete file, which turns off the checks for parts.
    return readRange(path, 0, size, -1, copyFd, copyName, md5, error);
}

bool OriginalFileReader::read(const DiskFile &file, int copyFd, const QString &copyName, QByteArray *md5, QString *error)
{
    return readRange(file.sourcePath, file.offset, file.size, file.wholeSize, copyFd, copyName, md5, error);
}

bool OriginalFileReader::readRange(const QString &path, qint64 offset, qint64 size, qint64 wholeSize, int copyFd,
                                   const QString &copyName, QByteArray *md5, QString *error)
{
    m_control.setCurrentFile(path);
    // Without blocking: a FIFO put in the file's place would wait for a
    // writer for ever, past any cancel. What was opened must be a regular file.
    const int fd = LongPath::open(EncodeFileName(path), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = writeText("WriteCannotOpen", {path, reason()});
        return false;
    }
    struct stat opened;
    // The open descriptor is examined, not the path, so the answer holds for the very file that is
    // read.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        *error = writeText("WriteNotAFile", {path});
        return false;
    }
    // Non-blocking mode was needed only for opening.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // A part: the file must still be as large as when it was cut, and only
    // the part's bytes are read.
    const bool part = wholeSize >= 0;
    if (part && (opened.st_size != wholeSize || ::lseek(fd, offset, SEEK_SET) != offset)) {
        ::close(fd);
        *error = writeText("WriteChangedSize", {path, QString::number(wholeSize), QString::number(opened.st_size)});
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        if (m_control.isCancelled()) {
            ok = false;
            break;
        }
        // A part ends by count, because the file goes on behind it. A whole file is read until end
        // of file, which also shows whether it has grown.
        if (part && total == size)
            break;
        // A part of 2.5 MiB is read in blocks of at most 1 MiB, the last cut to what remains, so
        // no byte of the next part gets in.
        const ssize_t n = ::read(fd, m_block.data(), size_t(part ? qMin<qint64>(kBlockBytes, size - total) : kBlockBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = writeText("WriteCannotRead", {path, reason()});
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        // The file is longer than planned. The surplus block is neither hashed nor copied, and the
        // size check after the loop reports it.
        if (total > size)
            break;
        hash.addData(QByteArrayView(m_block.constData(), n));
        // A negative descriptor means hashing only. Otherwise the copy gets exactly the bytes that
        // were hashed.
        if (copyFd >= 0) {
            const QString failed = SafeFile::writeAll(copyFd, m_block.constData(), n);
            if (!failed.isEmpty()) {
                *error = writeText("WriteUnableToWrite", {copyName, failed});
                ok = false;
                break;
            }
        }
        m_control.addBytes(n);
        m_control.report();
    }
    struct stat after;
    // The size is checked again after reading, because a part's byte count alone would not show
    // that the file changed length meanwhile.
    if (ok && part && (fstat(fd, &after) != 0 || after.st_size != wholeSize)) {
        *error = writeText("WriteChangedSize", {path, QString::number(wholeSize), QString::number(after.st_size)});
        ok = false;
    }
    ::close(fd);
    // Catches a file that ended early or ran over. For one that grew, the number reported is what
    // was read before stopping, not its full length.
    if (ok && total != size) {
        *error = writeText("WriteChangedSize", {path, QString::number(size), QString::number(total)});
        ok = false;
    }
    if (ok)
        *md5 = hash.result();
    return ok;
}
