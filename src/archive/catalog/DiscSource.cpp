/*
 * Presents an image or a folder as one flat list of files with a common way to read them. The
 * constructor decides which it is and lists everything at once: openImage walks the tree libisofs
 * loads, walkFolder walks the file system. Both sort each folder's entries by the bytes of their
 * names and leave out whatever is neither folder nor regular file. Content is read later by path
 * through read, on which md5Of is built; for an image it relies on the path table and descriptor
 * that openImage leaves behind.
 */
#include "DiscSource.h"

#include "CatalogError.h"
#include "DiscImageFormat.h"
#include "FileNameCodec.h"
#include "WriteText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Has to stand before the include, as the header looks at it to do without libburn.
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h> // needs <cstdint> and <sys/types.h>

namespace {

// The unit in which an image's file sections give their start block.
constexpr qint64 kSectorBytes = 2048;
constexpr size_t kChunkBytes = 1 << 20;

// Reads errno, so it must be called before another call can change it.
QString reason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

struct ImageFile {
    QByteArray name;
    IsoNode *node;
};

} // namespace

// Owns the library's image and the descriptor. The pointers in byPath belong to the image's tree
// and are valid only while the reference is held.
struct DiscSource::Image {
    IsoImage *image = nullptr;
    int fd = -1;
    QHash<QString, IsoFile *> byPath;
    ~Image()
    {
        if (fd >= 0)
            ::close(fd);
        if (image)
            iso_image_unref(image);
    }
};

DiscSource::DiscSource(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw CatalogError{writeText("DiscNoSuchPath", {path})};
    if (info.isDir()) {
        m_folder = true;
        // The root folder has no name, so "/" gets a fixed one; "/mnt/PHOTOS_01" gives
        // "PHOTOS_01".
        m_volumeId = info.absoluteDir().isRoot() && info.fileName().isEmpty() ? QStringLiteral("ROOT")
                                                                                : info.fileName();
        walkFolder(QFile::encodeName(info.absoluteFilePath()), QString());
    } else {
        openImage();
    }
}

DiscSource::~DiscSource() = default;

void DiscSource::openImage()
{
    const QByteArray encoded = QFile::encodeName(m_path);
    DiscImageFormat::ReadBack read = DiscImageFormat::readBack(encoded);
    switch (read.failure) {
    case DiscImageFormat::ReadBack::Failure::NoLibrary:
        throw CatalogError{writeText("DiscLibraryStart")};
    case DiscImageFormat::ReadBack::Failure::CannotOpen:
        throw CatalogError{writeText("DiscCannotOpen", {m_path})};
    case DiscImageFormat::ReadBack::Failure::NotAnImage:
        throw CatalogError{QStringLiteral("\"%1\" cannot be read as a disc image. %2").arg(m_path, read.reason)};
    case DiscImageFormat::ReadBack::Failure::None:
        break;
    }
    // Taken while read still holds the image; release() below hands the reference to m_image,
    // whose destructor gives it back.
    const DiscImageFormat::Session session = DiscImageFormat::sessionOf(read);
    m_created = session.created;
    m_sessionMd5 = session.md5;
    m_image = std::make_unique<Image>();
    m_image->image = read.image.release();
    m_imageBytes = read.bytes;
    m_volumeId = QString::fromUtf8(iso_image_get_volume_id(m_image->image));

    // Pre-order, each folder's entries in byte order of their names.
    const std::function<void(IsoDir *, const QString &)> walk = [&](IsoDir *dir, const QString &prefix) {
        IsoDirIter *iter = nullptr;
        if (iso_dir_get_children(dir, &iter) < 0)
            return;
        std::vector<ImageFile> children;
        IsoNode *node = nullptr;
        // The nodes belong to the image, not to the iterator, so they can be used after it is
        // freed.
        while (iso_dir_iter_next(iter, &node) == 1)
            children.push_back({QByteArray(iso_node_get_name(node)), node});
        iso_dir_iter_free(iter);
        std::sort(children.begin(), children.end(),
                  [](const ImageFile &a, const ImageFile &b) { return a.name < b.name; });
        for (const ImageFile &child : children) {
            const QString name = DecodeFileName(child.name);
            const QString path = prefix.isEmpty() ? name : prefix + u'/' + name;
            if (iso_node_get_type(child.node) == LIBISO_DIR) {
                walk(reinterpret_cast<IsoDir *>(child.node), path);
            } else if (iso_node_get_type(child.node) == LIBISO_FILE) {
                auto *file = reinterpret_cast<IsoFile *>(child.node);
                CatalogFile row;
                row.path = path;
                row.size = qint64(iso_file_get_size(file));
                row.mtime = qint64(iso_node_get_mtime(child.node));
                char sum[16];
                // Only an answer of 1 means the image records an MD5 for this file; otherwise it
                // stays empty, that is, not known.
                if (iso_file_get_md5(m_image->image, file, sum, 0) == 1)
                    row.md5 = QByteArray(sum, 16);
                m_files.append(row);
                m_image->byPath.insert(path, file);
            }
        }
    };
    walk(iso_image_get_root(m_image->image), QString());
    // The library supplies the tree; the content is read through this descriptor at the offsets of
    // the file's sections.
    m_image->fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (m_image->fd < 0)
        throw CatalogError{writeText("WriteCannotOpen", {m_path, reason()})};
}

void DiscSource::walkFolder(const QByteArray &folder, const QString &prefix)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        throw CatalogError{writeText("DiscCannotReadFolder", {QFile::decodeName(folder), reason()})};
    // Each entry looked up beside its folder, open meanwhile (no path walked
    // again per file); a folder the listing names as one needs no lookup.
    struct Entry {
        QByteArray name;
        struct stat st;
    };
    std::vector<Entry> entries;
    while (const dirent *found = ::readdir(dir)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        Entry entry{QByteArray(found->d_name), {}};
        // Only the mode is filled in, as nothing else of a folder's entry is used. A file system
        // that does not report types ends up in the lookup below.
        if (found->d_type == DT_DIR) {
            entry.st.st_mode = S_IFDIR;
        } else if (::fstatat(::dirfd(dir), found->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) != 0) {
            // closedir may change errno, so the cause is saved and put back for reason().
            const int error = errno;
            ::closedir(dir);
            errno = error;
            throw CatalogError{writeText("WriteCannotReadEntry", {DecodeFileName(folder + '/' + entry.name), reason()})};
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // The folder is closed by now, so descending does not hold one open descriptor for each level.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    for (const Entry &entry : entries) {
        const QString path = prefix.isEmpty() ? DecodeFileName(entry.name) : prefix + u'/' + DecodeFileName(entry.name);
        // Links were looked up without following them, so they match neither branch: they are not
        // listed, and a link to a parent folder cannot cause an endless walk.
        if (S_ISDIR(entry.st.st_mode)) {
            walkFolder(folder + '/' + entry.name, path);
        } else if (S_ISREG(entry.st.st_mode)) {
            CatalogFile row;
            row.path = path;
            row.size = entry.st.st_size;
            row.mtime = entry.st.st_mtime;
            m_files.append(row);
        }
    }
}

// progress gets the size of each piece, not a running total. *md5 is set only when the whole file
// was read.
bool DiscSource::md5Of(const QString &discPath, QByteArray *md5, QString *error, const Progress &progress) const
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    const bool ok = read(discPath, [&](QByteArrayView bytes) {
        hash.addData(bytes);
        return !progress || progress(bytes.size());
    }, error);
    if (ok)
        *md5 = hash.result();
    return ok;
}

// Has three outcomes: true when the whole file was passed on, false with a text when reading
// failed, false with an empty error when consume asked to stop. DiscChecker tells a stop from a
// bad file by that.
bool DiscSource::read(const QString &discPath, const Consumer &consume, QString *error) const
{
    std::vector<char> chunk(kChunkBytes);
    if (m_folder) {
        const QByteArray full = QFile::encodeName(QFileInfo(m_path).absoluteFilePath()) + '/' + EncodeFileName(discPath);
        const int fd = ::open(full.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            *error = errno == ENOENT ? writeText("CheckMissing") : writeText("DiscUnreadable", {reason()});
            return false;
        }
        for (;;) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = writeText("DiscUnreadable", {reason()});
                ::close(fd);
                return false;
            }
            // An empty file ends here at once: consume is never called and the answer is true.
            if (n == 0)
                break;
            if (!consume(QByteArrayView(chunk.data(), n))) {
                ::close(fd);
                error->clear();
                return false;
            }
        }
        ::close(fd);
        return true;
    }
    IsoFile *file = m_image->byPath.value(discPath);
    if (!file) {
        *error = writeText("CheckMissing");
        return false;
    }
    int sectionCount = 0;
    struct iso_file_section *sections = nullptr;
    // The library allocates the section list; each way out below has to free it.
    if (iso_file_get_old_image_sections(file, &sectionCount, &sections, 0) < 0) {
        *error = writeText("DiscRecordUnreadable");
        return false;
    }
    // A large file may lie in several sections, passed on in order. One at block 100 starts at
    // byte 204800; 2500000 bytes go out as two full chunks of 1048576 and a rest of 402848, if
    // each read fills its request.
    for (int s = 0; s < sectionCount; ++s) {
        qint64 offset = qint64(sections[s].block) * kSectorBytes;
        qint64 left = sections[s].size;
        while (left > 0) {
            const ssize_t n = ::pread(m_image->fd, chunk.data(), size_t(qMin<qint64>(left, qint64(kChunkBytes))), offset);
            // Zero bytes mean the image ends before the section does. That is a failure too, but
            // without an errno to quote.
            if (n <= 0) {
                *error = n < 0 ? writeText("DiscUnreadableAtBecause", {QString::number(offset), reason()})
                               : writeText("DiscUnreadableAt", {QString::number(offset)});
                std::free(sections);
                return false;
            }
            offset += n;
            left -= n;
            if (!consume(QByteArrayView(chunk.data(), n))) {
                std::free(sections);
                error->clear();
                return false;
            }
        }
    }
    std::free(sections);
    return true;
}
