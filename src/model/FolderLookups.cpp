/*
 * Splits each path at its last slash and looks the name up relative to a descriptor of the folder,
 * which is replaced only when the folder part changes. Paths that do not fit this scheme go to
 * LookupEntry whole.
 */
#include "FolderLookups.h"

#include "FileNameCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderLookups::~FolderLookups()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::optional<TEntry> FolderLookups::lookUp(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)) || path.endsWith(QLatin1Char('/')))
        return std::nullopt;
    const QByteArray native = EncodeFileName(path);
    const qsizetype slash = native.lastIndexOf('/');
    // No folder part, or an entry directly under "/", whose folder part would be empty.
    if (slash <= 0)
        return LookupEntry(path);
    const QByteArrayView folder(native.constData(), slash);
    // A failed open is remembered too: m_folder changes and m_fd stays -1, so later paths of that
    // folder do not retry it.
    if (folder != m_folder) {
        if (m_fd >= 0)
            close(m_fd);
        m_folder = folder.toByteArray();
        // O_PATH: the folder is only searched, as the whole path would be.
        m_fd = open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // A folder that cannot be opened: the whole path gives the answer.
    if (m_fd < 0)
        return LookupEntry(path);
    const char *name = native.constData() + slash + 1;
    struct stat own;
    if (fstatat(m_fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    const bool isLink = S_ISLNK(own.st_mode);
    struct stat target = own;
    if (isLink && fstatat(m_fd, name, &target, 0) != 0)
        return std::nullopt;
    return EntryOfStat(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), target, isLink);
}
