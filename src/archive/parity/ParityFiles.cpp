/*
 * Creates, syncs, renames and deletes files for the parity code. createTemporary hands out a
 * descriptor under a hidden random name, finish syncs and closes a descriptor, and place then
 * gives the file its real name; remove discards what is not kept. Failures come back as text in
 * *error, except from remove, which reports none.
 */
#include "ParityFiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QString reason(int code = errno)
{
    return QString::fromLocal8Bit(strerror(code));
}

} // namespace

int ParityFiles::createTemporary(const QString &folder, const QString &name, QString *path, QString *error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.%1.%2.tmp")
                                               .arg(name)
                                               .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL fails when the name is taken, even by a dangling link. Only that case (EEXIST)
        // draws another random name; other errors end the loop at once.
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *error = QStringLiteral("Cannot create file \"%1\". %2").arg(candidate, reason());
            return -1;
        }
    }
    *error = QStringLiteral("Cannot create a new file in \"%1\"").arg(folder);
    return -1;
}

bool ParityFiles::finish(int fd, const QString &path, QString *error)
{
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, so the fsync error is kept for the message. The descriptor is
    // closed even when fsync failed.
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (synced && closed)
        return true;
    *error = QStringLiteral("Unable to write to %1. %2").arg(path, reason(synced ? errno : syncError));
    return false;
}

bool ParityFiles::place(const QString &from, const QString &to, bool replace, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat st {};
    const bool exists = ::lstat(target.constData(), &st) == 0;
    // lstat looks at a link itself, so a link under the target name is refused even with replace.
    if (exists && (!replace || !S_ISREG(st.st_mode))) {
        *error = QStringLiteral("\"%1\" exists and is not replaced").arg(to);
        return false;
    }
    // RENAME_NOREPLACE makes the kernel refuse a name that appeared after the lstat above.
    const int code = exists ? ::rename(source.constData(), target.constData())
                            : ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (code != 0) {
        *error = QStringLiteral("Cannot rename \"%1\" to \"%2\". %3").arg(from, to, reason());
        return false;
    }
    return true;
}

void ParityFiles::remove(const QString &path)
{
    if (!path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
}
