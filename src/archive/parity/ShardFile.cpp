/*
 * Presents a run of pieces of one file as a continuous shard that starts at offset 0. The open
 * functions check the file and fix the piece list and the size; read then maps shard offsets to
 * file offsets. The object owns its descriptor, which a move hands over and the destructor closes.
 */
#include "ShardFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
ShardFile::ShardFile(ShardFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_path(std::move(other.m_path)),
      m_pieces(std::move(other.m_pieces))
{
}

ShardFile &ShardFile::operator=(ShardFile &&other) noexcept
{
    // Moving an object onto itself would otherwise close the descriptor it is about to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_path = std::move(other.m_path);
        m_pieces = std::move(other.m_pieces);
    }
    return *this;
}

ShardFile::~ShardFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ShardFile ShardFile::open(const QString &path, QString *error)
{
    return open(path, {}, error);
}

ShardFile ShardFile::open(const QString &path, std::vector<Piece> pieces, QString *error)
{
    ShardFile file;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is taken before close, which may change it. A file that opened but is, say, a
        // folder has left no errno to report, hence EINVAL.
        const int reason = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, QString::fromLocal8Bit(strerror(reason)));
        return file;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // An empty list stands for the whole file, at its length when opened.
    if (pieces.empty())
        pieces.push_back({0, qint64(st.st_size)});
    file.m_fd = fd;
    file.m_path = path;
    file.m_pieces = std::move(pieces);
    for (const Piece &p : file.m_pieces)
        file.m_size += p.bytes;
    return file;
}

// pieceStart is where the current piece begins in the shard. With pieces of 50 bytes at file
// offsets 100 and 400, reading 20 bytes from shard offset 40 takes 10 bytes at 140 and then 10 at
// 400.
qint64 ShardFile::read(qint64 offset, uint8_t *buffer, qint64 len) const
{
    qint64 done = 0;
    qint64 pieceStart = 0;
    for (const Piece &piece : m_pieces) {
        if (done == len)
            break;
        const qint64 at = offset + done;
        if (at >= pieceStart + piece.bytes) {
            pieceStart += piece.bytes;
            continue;
        }
        qint64 want = qMin(len - done, pieceStart + piece.bytes - at);
        qint64 fileAt = piece.fileOffset + (at - pieceStart);
        while (want > 0) {
            // pread may deliver less than asked, so the loop goes on until the piece's share is
            // complete. It moves no file position, so one read does not depend on the one before.
            const ssize_t n = ::pread(m_fd, buffer + done, size_t(want), fileAt);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return done;
            done += n;
            fileAt += n;
            want -= n;
        }
        pieceStart += piece.bytes;
    }
    return done;
}
