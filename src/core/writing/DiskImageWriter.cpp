// libisofs declares struct burn_source itself when libburn is not used.
#define LIBISOFS_WITHOUT_LIBBURN 1

#include "DiskImageWriter.h"

#include "DiscImageFormat.h"
#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "SafeFile.h"
#include "SourceFileStream.h"
#include "WriteText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kChunkBytes = 4 << 20; // at most, read from libisofs and written per call
// libisofs's writer thread hands each 2 KiB block over its FIFO and wakes a
// reader that waits there: read block by block, the two threads take turns
// a million times per 2 GiB. The FIFO is read only once it is half full (or
// its input ended), in large pieces, and checked again after a short sleep.
constexpr size_t kFifoBlocks = 8192; // 16 MiB
constexpr int kFifoWaitMicroseconds = 2000;

QString libraryReason(int code)
{
    return QString::fromUtf8(iso_error_to_msg(code));
}

void setAttributes(IsoNode *node, const DiskFile &file)
{
    iso_node_set_permissions(node, file.mode & 07777);
    iso_node_set_uid(node, file.uid);
    iso_node_set_gid(node, file.gid);
    iso_node_set_mtime(node, time_t(file.mtime));
    iso_node_set_atime(node, time_t(file.atime));
    iso_node_set_ctime(node, time_t(file.ctime));
}

// The image tree of files, or null with *error set. The root folder gets the
// fixed time when there is one (else the moment the tree is made).
DiscImageFormat::Image buildTree(const QList<DiskFile> &files, const QString &volumeId, DiskWriteControl &control,
                                 const std::optional<qint64> &fixedTime, QString *error)
{
    DiscImageFormat::Image image = DiscImageFormat::newImage(volumeId.toUtf8());
    if (!image) {
        *error = writeText("WriteLibraryImage");
        return nullptr;
    }
    IsoImage *raw = image.get();
    if (fixedTime) {
        IsoNode *root = reinterpret_cast<IsoNode *>(iso_image_get_root(raw));
        iso_node_set_mtime(root, time_t(*fixedTime));
        iso_node_set_atime(root, time_t(*fixedTime));
        iso_node_set_ctime(root, time_t(*fixedTime));
    }

    QHash<QString, IsoDir *> folders;
    folders.insert(QString(), iso_image_get_root(raw));
    // The folder of discPath, made on the way when its entry is still to come.
    std::function<IsoDir *(const QString &, int *)> folderOf = [&](const QString &discPath, int *code) -> IsoDir * {
        const qsizetype slash = discPath.lastIndexOf(QLatin1Char('/'));
        const QString parentPath = slash < 0 ? QString() : discPath.left(slash);
        auto found = folders.constFind(parentPath);
        if (found != folders.constEnd())
            return found.value();
        IsoDir *grand = folderOf(parentPath, code);
        if (!grand)
            return nullptr;
        IsoDir *made = nullptr;
        const QByteArray name = EncodeFileName(parentPath.mid(parentPath.lastIndexOf(QLatin1Char('/')) + 1));
        *code = iso_tree_add_new_dir(grand, name.constData(), &made);
        if (*code < 0)
            return nullptr;
        folders.insert(parentPath, made);
        return made;
    };

    // Backwards through the pre-order: every folder's entries arrive in
    // descending order, so libisofs inserts each at the head of its sorted
    // list; a folder is made when its first entry arrives, its attributes set
    // when its own record does.
    quint64 serial = 0;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const DiskFile &file = files[i];
        int code = ISO_SUCCESS;
        IsoDir *parent = folderOf(file.discPath, &code);
        IsoNode *node = nullptr;
        const QByteArray name = EncodeFileName(file.discPath.mid(file.discPath.lastIndexOf(QLatin1Char('/')) + 1));
        if (parent) {
            switch (file.kind) {
            case DiskFile::Kind::Folder: {
                auto found = folders.constFind(file.discPath);
                if (found != folders.constEnd()) {
                    node = reinterpret_cast<IsoNode *>(found.value());
                } else {
                    IsoDir *made = nullptr;
                    code = iso_tree_add_new_dir(parent, name.constData(), &made);
                    if (code >= 0)
                        folders.insert(file.discPath, made);
                    node = reinterpret_cast<IsoNode *>(made);
                }
                break;
            }
            case DiskFile::Kind::File: {
                IsoStream *stream = nullptr;
                if (file.content) {
                    // libisofs frees the copy with the stream.
                    auto *bytes = static_cast<unsigned char *>(std::malloc(size_t(qMax<qsizetype>(file.content->size(), 1))));
                    if (bytes) {
                        std::memcpy(bytes, file.content->constData(), size_t(file.content->size()));
                        if (iso_memory_stream_new(bytes, size_t(file.content->size()), &stream) < 0) {
                            std::free(bytes);
                            stream = nullptr;
                        }
                    }
                } else {
                    stream = SourceFileStream::create(file.sourcePath, file.size, ++serial, &control, file.offset,
                                                      file.wholeSize);
                }
                IsoFile *made = nullptr;
                code = stream ? iso_tree_add_new_file(parent, name.constData(), stream, &made) : int(ISO_OUT_OF_MEM);
                if (code < 0 && stream)
                    iso_stream_unref(stream);
                node = reinterpret_cast<IsoNode *>(made);
                break;
            }
            case DiskFile::Kind::SymLink: {
                IsoSymlink *made = nullptr;
                code = iso_tree_add_new_symlink(parent, name.constData(), file.linkTarget.constData(), &made);
                node = reinterpret_cast<IsoNode *>(made);
                break;
            }
            }
        }
        if (code < 0 || !node) {
            *error = writeText("WriteNotInImage", {file.sourcePath, file.discPath, libraryReason(code)});
            return nullptr;
        }
        setAttributes(node, file);
    }
    return image;
}

struct BurnSourceCloser {
    void operator()(burn_source *source) const
    {
        source->free_data(source); // ends libisofs's writer thread
        std::free(source);
    }
};
using BurnSourcePtr = std::unique_ptr<burn_source, BurnSourceCloser>;

BurnSourcePtr startImage(IsoImage *image, size_t fifoBlocks, const std::optional<qint64> &fixedTime, QString *error)
{
    const DiscImageFormat::WriteOptions opts = DiscImageFormat::newWriteOptions();
    if (!opts) {
        *error = writeText("WriteLibraryImage");
        return nullptr;
    }
    if (fixedTime) {
        // The volume dates as YYYYMMDDhhmmsscc in UTC, which libisofs
        // records as written.
        QByteArray stamp = QDateTime::fromSecsSinceEpoch(*fixedTime, Qt::UTC)
                               .toString(QStringLiteral("yyyyMMddHHmmss00"))
                               .toLatin1();
        iso_write_opts_set_pvd_times(opts.get(), time_t(*fixedTime), time_t(*fixedTime), 0, 0, stamp.data());
    }
    if (fifoBlocks > 0)
        iso_write_opts_set_fifo_size(opts.get(), fifoBlocks);
    burn_source *source = nullptr;
    const int code = iso_image_create_burn_source(image, opts.get(), &source);
    if (code < 0) {
        *error = writeText("WriteLibraryStart", {libraryReason(code)});
        return nullptr;
    }
    return BurnSourcePtr(source);
}

// Bytes worth one read from the FIFO: waits while it is less than half full
// and its input still runs; then what it holds, at most kChunkBytes.
int filledPiece(burn_source *source, const DiskWriteControl &control)
{
    for (;;) {
        size_t capacity = 0, freeBytes = 0;
        const int state = iso_ring_buffer_get_status(source, &capacity, &freeBytes);
        const size_t filled = capacity - qMin(freeBytes, capacity);
        if (state != 1 || filled >= capacity / 2 || control.isCancelled() || control.hasFailed())
            return int(qBound<size_t>(2048, filled, size_t(kChunkBytes)));
        usleep(kFifoWaitMicroseconds);
    }
}

} // namespace

qint64 DiskImageWriter::measure(const QList<DiskFile> &files, const QString &volumeId, QString *error)
{
    DiscImageFormat::Image image = buildTree(files, volumeId, m_control, m_fixedTime, error);
    if (!image)
        return -1;
    BurnSourcePtr source = startImage(image.get(), 0, m_fixedTime, error);
    if (!source)
        return -1;
    const qint64 size = source->get_size(source.get());
    source->cancel(source.get());
    return size;
}

bool DiskImageWriter::write(const QList<DiskFile> &files, const QString &volumeId, const QString &partPath,
                            qint64 besideBytes, QString *error)
{
    m_imageMd5.clear();
    DiscImageFormat::Image image = buildTree(files, volumeId, m_control, m_fixedTime, error);
    if (!image)
        return false;
    BurnSourcePtr source = startImage(image.get(), kFifoBlocks, m_fixedTime, error);
    if (!source)
        return false;
    const qint64 size = source->get_size(source.get());

    const QString folder = QFileInfo(partPath).absolutePath();
    QStorageInfo storage(folder);
    storage.refresh();
    if (storage.isValid() && storage.bytesAvailable() < size + besideBytes) {
        source->cancel(source.get());
        *error = writeText("WriteNoSpaceImage", {folder, QString::number(size + besideBytes),
                                                 QString::number(storage.bytesAvailable())});
        return false;
    }

    const QByteArray encoded = EncodeFileName(partPath);
    const int fd = SafeFile::createNew(encoded, 0644);
    if (fd < 0) {
        source->cancel(source.get());
        *error = writeText("WriteCannotCreateFile", {partPath, systemReason(errno)});
        return false;
    }
    std::vector<unsigned char> chunk(kChunkBytes);
    // On this thread, while libisofs's own thread makes the next piece.
    QCryptographicHash md5(QCryptographicHash::Md5);
    qint64 written = 0;
    QString failure;
    bool cancelled = false;
    while (written < size) {
        if (m_control.isCancelled()) {
            cancelled = true;
            break;
        }
        if (m_control.hasFailed())
            break;
        const int want = int(qMin<qint64>(filledPiece(source.get(), m_control), size - written));
        const int got = source->read_xt(source.get(), chunk.data(), want);
        if (m_control.hasFailed())
            break; // the stream's own message says which file
        if (got <= 0) {
            failure = writeText("WriteLibraryStopped", {QString::number(written), QString::number(size)});
            break;
        }
        const QString failed = SafeFile::writeAll(fd, reinterpret_cast<const char *>(chunk.data()), got);
        if (!failed.isEmpty()) {
            failure = writeText("WriteUnableToWrite", {partPath, failed});
            break;
        }
        if (m_hashImage)
            md5.addData(QByteArrayView(chunk.data(), got));
        written += got;
        m_control.report();
    }
    const bool complete = written == size && failure.isEmpty() && !cancelled && !m_control.hasFailed();
    if (!complete)
        source->cancel(source.get());
    source.reset();
    if (complete && ::fsync(fd) != 0 && errno != EINVAL)
        failure = writeText("WriteUnableToWrite", {partPath, systemReason(errno)});
    if (::close(fd) != 0 && complete && failure.isEmpty())
        failure = writeText("WriteUnableToWrite", {partPath, systemReason(errno)});
    if (complete && failure.isEmpty()) {
        if (m_hashImage)
            m_imageMd5 = md5.result().toHex();
        return true;
    }
    ::unlink(encoded.constData());
    if (m_control.hasFailed())
        *error = m_control.failure();
    else if (!cancelled)
        *error = failure;
    return false;
}
