#include "OriginalFileReader.h"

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
    m_control.setCurrentFile(path);
    // Without blocking: a FIFO put in the file's place would wait for a
    // writer for ever, past any cancel. What was opened must be a regular file.
    const int fd = LongPath::open(EncodeFileName(path), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = writeText("WriteCannotOpen", {path, reason()});
        return false;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        *error = writeText("WriteNotAFile", {path});
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
            *error = writeText("WriteCannotRead", {path, reason()});
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        if (total > size)
            break;
        hash.addData(QByteArrayView(m_block.constData(), n));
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
    ::close(fd);
    if (ok && total != size) {
        *error = writeText("WriteChangedSize", {path, QString::number(size), QString::number(total)});
        ok = false;
    }
    if (ok)
        *md5 = hash.result();
    return ok;
}
