/*
 * Turns stat results into entries in one place, EntryOfStat, so that single lookups and folder
 * listings agree on bits and sizes. Paths first go through nativePath, which refuses those that
 * cannot name an entry. A link is examined twice, as itself and then through its target. When the
 * target cannot be reached, LookupEntry reports nothing, while EnumerateFolder keeps the link's
 * own data.
 */
#include "FileSystem.h"

#include "FileAttributes.h"
#include "FileNameCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// The bytes the file system knows the path by; nullopt for a path that cannot
// name an entry at all.
std::optional<QByteArray> nativePath(const QString &path)
{
    // The system calls stop at the first zero, so such a path would name a different entry.
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    return EncodeFileName(path);
}

quint32 attributesOf(const QString &name, const struct stat &st, bool isLink)
{
    quint32 bits = 0;
    if (S_ISDIR(st.st_mode))
        bits |= faDirectory;
    // One write bit of any class is enough to clear this: mode 0444 is read-only, 0464 is not.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        bits |= faReadOnly;
    if (name.startsWith(QLatin1Char('.')))
        bits |= faHidden;
    if (isLink)
        bits |= faSymLink;
    return bits ? bits : faNormal;
}

} // namespace

TEntry EntryOfStat(const QString &name, const struct stat &st, bool isLink)
{
    return TEntry{name, attributesOf(name, st, isLink),
                  S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size)};
}

std::optional<TEntry> LookupEntry(const QString &path)
{
    const auto native = nativePath(path);
    if (!native || path.endsWith(QLatin1Char('/')))
        return std::nullopt;
    struct stat own;
    if (lstat(native->constData(), &own) != 0)
        return std::nullopt;
    const bool isLink = S_ISLNK(own.st_mode);
    struct stat target = own;
    if (isLink && stat(native->constData(), &target) != 0)
        return std::nullopt;
    // Without a slash lastIndexOf gives -1, so mid(0) takes the whole path as the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return EntryOfStat(name, target, isLink);
}

std::optional<std::vector<TEntry>> EnumerateFolder(const QString &folder)
{
    const auto native = nativePath(folder);
    if (!native)
        return std::nullopt;
    DIR *dir = opendir(native->constData());
    if (!dir)
        return std::nullopt;
    // The descriptor belongs to dir: closedir closes it, so it must not be closed separately.
    const int fd = dirfd(dir);
    std::vector<TEntry> entries;
    while (const dirent *d = readdir(dir)) {
        const QString name = DecodeFileName(d->d_name, qsizetype(strlen(d->d_name)));
        struct stat st;
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // removed since the folder was read
        const bool isLink = S_ISLNK(st.st_mode);
        if (isLink) {
            struct stat target;
            if (fstatat(fd, d->d_name, &target, 0) == 0)
                st = target;
        }
        entries.push_back(EntryOfStat(name, st, isLink));
    }
    closedir(dir);
    return entries;
}

bool FolderExists(const QString &path)
{
    const auto native = nativePath(path);
    struct stat st;
    return native && stat(native->constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
