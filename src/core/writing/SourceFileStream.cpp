#include "SourceFileStream.h"

#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "LongPath.h"
#include "WriteText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The memory layout of libisofs's struct iso_stream, whose member named
// "class" C++ cannot spell; libisofs frees it with free().
struct StreamRecord {
    IsoStreamIface *iface;
    int refcount;
    void *data;
};

constexpr size_t kBlockBytes = 1 << 20;
constexpr unsigned int kFsId = 0x54455350; // ours, distinct from libisofs's file systems

struct Source {
    QByteArray encodedPath;
    QString path;
    qint64 size = 0;
    qint64 offset = 0;     // a part: where its bytes begin in the file
    qint64 wholeSize = -1; // a part: the file's size; -1: the whole file
    quint64 serial = 0;
    DiskWriteControl *control = nullptr;
    int fd = -1;
    std::unique_ptr<char[]> block; // while open: min(kBlockBytes, size + 1) bytes, not cleared
    size_t blockPos = 0;
    size_t blockLen = 0;
    qint64 fetched = 0; // bytes read from the file so far
};

Source *sourceOf(IsoStream *stream)
{
    return static_cast<Source *>(reinterpret_cast<StreamRecord *>(stream)->data);
}

QString changedMessage(const Source &s, qint64 now)
{
    const qint64 then = s.wholeSize >= 0 ? s.wholeSize : s.size;
    return writeText("WriteChangedSize", {s.path, QString::number(then), QString::number(now)});
}

int streamOpen(IsoStream *stream)
{
    Source &s = *sourceOf(stream);
    s.control->setCurrentFile(s.path);
    // Without blocking: a FIFO put in the file's place would wait for a
    // writer for ever. What was opened must be a regular file.
    s.fd = LongPath::open(s.encodedPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (s.fd < 0) {
        s.control->fail(writeText("WriteCannotOpen", {s.path, systemReason(errno)}));
        return int(ISO_FILE_ACCESS_DENIED);
    }
    struct stat opened;
    if (fstat(s.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(s.fd);
        s.fd = -1;
        s.control->fail(writeText("WriteNotAFile", {s.path}));
        return int(ISO_FILE_ACCESS_DENIED);
    }
    fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(s.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Most files of a disk are small: a block of their own size comes from
    // the heap, where a full one would be mapped and faulted in per file.
    s.block.reset(new (std::nothrow) char[size_t(qMin<qint64>(qint64(kBlockBytes), s.size + 1))]);
    if (!s.block) {
        ::close(s.fd);
        s.fd = -1;
        s.control->fail(writeText("WriteNoMemory", {s.path}));
        return int(ISO_OUT_OF_MEM);
    }
    s.blockPos = s.blockLen = 0;
    s.fetched = 0;
    struct stat st;
    if (s.wholeSize >= 0) {
        if (fstat(s.fd, &st) != 0 || st.st_size != s.wholeSize || ::lseek(s.fd, s.offset, SEEK_SET) != s.offset) {
            s.control->fail(changedMessage(s, st.st_size));
            return int(ISO_FILE_READ_ERROR);
        }
        return ISO_SUCCESS;
    }
    if (fstat(s.fd, &st) == 0 && st.st_size != s.size) {
        s.control->fail(changedMessage(s, st.st_size));
        return st.st_size > s.size ? 2 : 3;
    }
    return ISO_SUCCESS;
}

int streamClose(IsoStream *stream)
{
    Source &s = *sourceOf(stream);
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
    s.block.reset();
    return ISO_SUCCESS;
}

off_t streamSize(IsoStream *stream)
{
    return sourceOf(stream)->size;
}

// Fills the block with the next bytes of the file; false on failure. Asks for
// one byte beyond the planned end so that a grown file shows.
bool refill(Source &s)
{
    // A part ends inside the file: its end shows nothing, the file's size is checked instead.
    const bool part = s.wholeSize >= 0;
    const qint64 wanted = qMin<qint64>(qint64(kBlockBytes), s.size - s.fetched + (part ? 0 : 1));
    size_t got = 0;
    while (got < size_t(wanted)) {
        const ssize_t n = ::read(s.fd, s.block.get() + got, size_t(wanted) - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            s.control->fail(writeText("WriteCannotRead", {s.path, systemReason(errno)}));
            return false;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    s.fetched += qint64(got);
    if (s.fetched > s.size) {
        struct stat st;
        s.control->fail(changedMessage(s, fstat(s.fd, &st) == 0 ? st.st_size : s.fetched));
        return false;
    }
    if (got < size_t(wanted) && s.fetched < s.size) {
        s.control->fail(changedMessage(s, s.fetched));
        return false;
    }
    struct stat now;
    if (part && s.fetched == s.size && (fstat(s.fd, &now) != 0 || now.st_size != s.wholeSize)) {
        s.control->fail(changedMessage(s, now.st_size));
        return false;
    }
    s.blockPos = 0;
    s.blockLen = got;
    return true;
}

int streamRead(IsoStream *stream, void *buf, size_t count)
{
    Source &s = *sourceOf(stream);
    if (s.control->isCancelled() || s.control->hasFailed())
        return int(ISO_CANCELED);
    char *out = static_cast<char *>(buf);
    size_t done = 0;
    while (done < count) {
        if (s.blockPos == s.blockLen) {
            if (s.fetched == s.size)
                break;
            if (!refill(s))
                return int(ISO_FILE_READ_ERROR);
            if (s.blockLen == 0)
                break;
        }
        const size_t take = qMin(count - done, s.blockLen - s.blockPos);
        memcpy(out + done, s.block.get() + s.blockPos, take);
        s.blockPos += take;
        done += take;
    }
    s.control->addBytes(qint64(done));
    return int(done);
}

int streamIsRepeatable(IsoStream *)
{
    return 1;
}

void streamGetId(IsoStream *stream, unsigned int *fsId, dev_t *devId, ino_t *inoId)
{
    *fsId = kFsId;
    *devId = 0;
    *inoId = ino_t(sourceOf(stream)->serial);
}

void streamFree(IsoStream *stream)
{
    Source *s = sourceOf(stream);
    if (s->fd >= 0)
        ::close(s->fd);
    delete s;
}

int streamUpdateSize(IsoStream *)
{
    return ISO_SUCCESS; // the planned size stands; a change is found when the file is read
}

IsoStreamIface sourceFileClass = {
    1, {'u', 's', 'e', 'r'}, streamOpen, streamClose, streamSize, streamRead, streamIsRepeatable,
    streamGetId, streamFree, streamUpdateSize, nullptr, nullptr, nullptr,
};

} // namespace

IsoStream *SourceFileStream::create(const QString &path, qint64 size, quint64 serial, DiskWriteControl *control,
                                    qint64 offset, qint64 wholeSize)
{
    auto *record = static_cast<StreamRecord *>(std::malloc(sizeof(StreamRecord)));
    if (!record)
        return nullptr;
    auto *source = new (std::nothrow) Source;
    if (!source) {
        std::free(record);
        return nullptr;
    }
    source->encodedPath = EncodeFileName(path);
    source->path = path;
    source->size = size;
    source->offset = offset;
    source->wholeSize = wholeSize;
    source->serial = serial;
    source->control = control;
    record->iface = &sourceFileClass;
    record->refcount = 1;
    record->data = source;
    return reinterpret_cast<IsoStream *>(record);
}
