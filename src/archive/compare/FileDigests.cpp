/*
 * Computes the MD5 of files, one at a time or many spread over threads. The threads draw indexes
 * from a shared counter and put each digest in the slot of its path. An empty digest means the
 * file was not read to its end; a file of length zero still gets a digest of 16 bytes. A progress
 * object is shared by the threads, so its methods must bear calls from several at once.
 */
#include "FileDigests.h"

#include "LongPath.h"
#include "MeasureProgress.h"

#include <QCryptographicHash>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBlock = 1 << 20;

} // namespace

QByteArray FileDigests::of(const QByteArray &path, MeasureProgress *progress)
{
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a pipe without a writer; the S_ISREG test then turns such a pipe away.
    const int fd = LongPath::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return QByteArray();
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    QCryptographicHash hash(QCryptographicHash::Md5);
    std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        const ssize_t n = read(fd, buffer.get(), size_t(kBlock));
        if (n < 0) {
            // A signal came before any byte was read, so the read is simply repeated.
            if (errno == EINTR)
                continue;
            close(fd);
            return QByteArray();
        }
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.get(), n));
        if (progress) {
            progress->add(0, n);
            if (progress->isCancelled()) {
                close(fd);
                return QByteArray();
            }
        }
    }
    close(fd);
    return hash.result();
}

bool FileDigests::compute(const std::vector<QByteArray> &paths, std::vector<QByteArray> &digests,
                          MeasureProgress *progress, int threads)
{
    // Sized before the threads start: each writes only slots whose index it drew, so no lock is
    // needed.
    digests.assign(paths.size(), QByteArray());
    // hardware_concurrency may return 0, hence the 1. No more threads run than there are paths: 3
    // paths on 8 cores use 3.
    if (threads <= 0)
        threads = int(qMax(1u, std::thread::hardware_concurrency()));
    threads = int(qMin<size_t>(size_t(threads), qMax<size_t>(1, paths.size())));
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            if (progress && progress->isCancelled())
                return;
            digests[i] = of(paths[i], progress);
            if (progress)
                progress->add(1, 0);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    return !(progress && progress->isCancelled());
}
