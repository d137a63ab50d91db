/*
 * Creates and fills files with direct system calls, turning errno into text right where a call
 * fails. writeNew() runs createNew(), writeAll(), fsync and close in that order and keeps the
 * first failure; an empty string means success.
 */
#include "SafeFile.h"

#include "FileNameCodec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace SafeFile {

QString reason(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

int createNew(const QByteArray &path, mode_t mode)
{
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
}

QString writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return reason(errno);
        // Without this a write that accepts nothing would loop forever.
        if (n == 0)
            return reason(ENOSPC);
        data += n;
        size -= n;
    }
    return {};
}

QString writeNew(const QString &path, const QByteArray &bytes)
{
    const QByteArray encoded = EncodeFileName(path);
    const int fd = createNew(encoded);
    if (fd < 0)
        return reason(errno);
    QString failure = writeAll(fd, bytes.constData(), bytes.size());
    // EINVAL and EROFS mean that the target does not support syncing, not that data were lost.
    if (failure.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        failure = reason(errno);
    if (::close(fd) != 0 && failure.isEmpty() && errno != EINTR)
        failure = reason(errno);
    // Reached only once createNew() has succeeded, so the file removed is the one made here.
    if (!failure.isEmpty())
        ::unlink(encoded.constData());
    return failure;
}

} // namespace SafeFile
