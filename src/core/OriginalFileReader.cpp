/*
 * Reads a source file once from start to end, hashing it and, if asked, copying it in the same
 * pass, so the checksum belongs to the very bytes that were copied. The length must match the size
 * given. On a cancel read() returns false and leaves the error text alone, which is how callers
 * tell it from a failure.
 */
#include "OriginalFileReader.h"

#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "LongPath.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;

QString reason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

// The block is allocated once and reused, so one reader can serve many files.
OriginalFileReader::OriginalFileReader(DiskWriteControl &control)
    : m_control(control), m_block(kBlockBytes, Qt::Uninitialized)
{
}

bool OriginalFileReader::read(const QString &path, qint64 size, int copyFd, const QString &copyName, QByteArray *md5,
                              QString *error)
{
    m_control.setCurrentFile(path);
    const int fd = LongPath::open(EncodeFileName(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason());
        return false;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        if (m_control.isCancelled()) {
            ok = false;
            break;
        }
        const ssize_t n = ::read(fd, m_block.data(), size_t(kBlockBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, reason());
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Stops at the first block past the expected size, so a file that keeps growing cannot
        // hold the loop and that block is not copied. ok stays true, and the check after the loop
        // reports the change.
        if (total > size)
            break;
        hash.addData(QByteArrayView(m_block.constData(), n));
        if (copyFd >= 0) {
            const char *at = m_block.constData();
            size_t left = size_t(n);
            // write() may take only part of the block, so it is repeated from where it stopped.
            while (left > 0) {
                const ssize_t w = ::write(copyFd, at, left);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    *error = QStringLiteral("Unable to write to %1. %2").arg(copyName, reason());
                    ok = false;
                    break;
                }
                at += w;
                left -= size_t(w);
            }
            if (!ok)
                break;
        }
        m_control.addBytes(n);
        m_control.report();
    }
    ::close(fd);
    // Catches both a shorter and a longer file. For a longer one, total is what was read so far,
    // not its full length.
    if (ok && total != size) {
        *error = QStringLiteral("\"%1\" changed size since it was measured (%2 bytes then, %3 bytes now)")
                     .arg(path)
                     .arg(size)
                     .arg(total);
        ok = false;
    }
    // md5 is set only on success; otherwise the caller's value stays as it was.
    if (ok)
        *md5 = hash.result();
    return ok;
}
