#include "WholeFile.h"

#include "FileError.h"
#include "FileNameCodec.h"
#include "SafeFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a chain of symbolic links at path ends in (path itself when it is
// no link); false with errno set for a loop or a link that cannot be read.
bool followLinks(QByteArray &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        if (n < 0)
            return false;
        if (n == sizeof target) {
            errno = ENAMETOOLONG;
            return false;
        }
        const QByteArray next(target, n);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    errno = ELOOP;
    return false;
}

// A device or FIFO: the bytes go to it as they are.
QString writeDirectly(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SafeFile::reason(errno);
    QString failure = SafeFile::writeAll(fd, bytes.constData(), bytes.size());
    if (::close(fd) != 0 && failure.isEmpty() && errno != EINTR)
        failure = SafeFile::reason(errno);
    return failure;
}

// A writable file in a folder that takes no new entries cannot get a
// temporary sibling: then, and only then, it is written in place. Refusing
// would keep the user from saving a file they may change; the price is that
// a failure half-way leaves that one file incomplete.
QString writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SafeFile::reason(errno);
    struct stat st;
    QString failure;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        failure = SafeFile::reason(EACCES);
    else if (::ftruncate(fd, 0) != 0)
        failure = SafeFile::reason(errno);
    else
        failure = SafeFile::writeAll(fd, bytes.constData(), bytes.size());
    if (failure.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL)
        failure = SafeFile::reason(errno);
    if (::close(fd) != 0 && failure.isEmpty() && errno != EINTR)
        failure = SafeFile::reason(errno);
    return failure;
}

} // namespace

QString WriteWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QByteArray path = EncodeFileName(fileName);
    if (path.isEmpty())
        return SafeFile::reason(ENOENT);
    struct stat st;
    const bool existed = ::stat(path.constData(), &st) == 0;
    if (existed) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return writeDirectly(path, bytes);
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("Filename refers to a directory"); // as the saves have always said
        if (!S_ISREG(st.st_mode))
            return SafeFile::reason(ENXIO);
    }
    if (!followLinks(path))
        return SafeFile::reason(errno);

    const QByteArray folder = folderOf(path);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + name + '.' + QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
        fd = SafeFile::createNew(temporary, existed ? (st.st_mode & 0777) : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        if (existed && (error == EACCES || error == EPERM))
            return writeInPlace(path, bytes);
        return SafeFile::reason(error);
    }
    if (existed)
        ::fchmod(fd, st.st_mode & 07777); // the umask took bits the old file had
    QString failure = SafeFile::writeAll(fd, bytes.constData(), bytes.size());
    if (failure.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL)
        failure = SafeFile::reason(errno);
    if (::close(fd) != 0 && failure.isEmpty() && errno != EINTR)
        failure = SafeFile::reason(errno);
    if (failure.isEmpty() && ::rename(temporary.constData(), path.constData()) != 0)
        failure = SafeFile::reason(errno);
    if (!failure.isEmpty())
        ::unlink(temporary.constData());
    return failure;
}

QByteArray ReadWholeFile(const QString &fileName, const QString &shownName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError::cannotOpen(shownName, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TFileError::cannotOpen(shownName, file.errorString());
    return bytes;
}
