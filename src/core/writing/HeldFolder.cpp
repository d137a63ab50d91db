/*
 * Walks from one held root descriptor to the parent of a relative path and keeps the last parent
 * open, so that files of the same folder need no new walk. The object owns each descriptor it
 * hands out; callers must not close them.
 */
#include "HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

HeldFolder::HeldFolder(const QByteArray &path)
    : m_root(::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
{
}

HeldFolder::~HeldFolder()
{
    const int error = errno; // a failed call before must still tell why
    closeParent();
    if (m_root >= 0)
        ::close(m_root);
    errno = error;
}

void HeldFolder::closeParent()
{
    if (m_parent >= 0)
        ::close(m_parent);
    m_parent = -1;
    m_parentPath.clear();
}

int HeldFolder::parentOf(const QByteArray &relative, QByteArray *name)
{
    const qsizetype slash = relative.lastIndexOf('/');
    *name = relative.mid(slash + 1);
    if (slash < 0)
        return m_root;
    const QByteArray parentPath = relative.left(slash);
    // For a/b/x followed by a/b/y the walk is done once, as both have the parent a/b.
    if (m_parent >= 0 && parentPath == m_parentPath)
        return m_parent;
    closeParent();
    int folder = m_root;
    for (const QByteArray &step : parentPath.split('/')) {
        if (step.isEmpty())
            continue;
        const int next = ::openat(folder, step.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Closing the previous step could overwrite errno, so it is saved first.
        const int error = errno;
        if (folder != m_root)
            ::close(folder);
        if (next < 0) {
            errno = error;
            return -1;
        }
        folder = next;
    }
    // Reached when the path had only empty steps, as in "/x". The root must not become m_parent,
    // or closeParent() would close it.
    if (folder == m_root)
        return m_root;
    m_parent = folder;
    m_parentPath = parentPath;
    return m_parent;
}
