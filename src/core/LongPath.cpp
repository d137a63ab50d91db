#include "LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

LongPath::LongPath(const QByteArray &path) : m_folder(AT_FDCWD), m_rest(path)
{
    while (m_rest.size() >= PATH_MAX) {
        // The longest piece that ends at a separator and still fits.
        const qsizetype slash = m_rest.lastIndexOf('/', PATH_MAX - 2);
        if (slash < 0) {
            // One name longer than any path: let the call refuse it.
            break;
        }
        const QByteArray piece = slash == 0 ? QByteArray("/") : m_rest.left(slash);
        const int next = openat(m_folder, piece.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (m_folder >= 0)
            close(m_folder);
        m_folder = next;
        if (next < 0) {
            m_folder = -1;
            errno = error;
            return;
        }
        m_rest = m_rest.mid(slash + 1);
        while (m_rest.startsWith('/'))
            m_rest.remove(0, 1);
        if (m_rest.isEmpty())
            m_rest = ".";
    }
}

LongPath::~LongPath()
{
    const int error = errno; // a failed call before must still tell why
    if (m_folder >= 0)
        close(m_folder);
    errno = error;
}

int LongPath::open(const QByteArray &path, int flags, unsigned mode)
{
    if (path.size() < PATH_MAX)
        return ::open(path.constData(), flags, mode_t(mode));
    const LongPath at(path);
    if (!at.isValid())
        return -1;
    return openat(at.folder(), at.name(), flags, mode_t(mode));
}
