/*
 * Lists the files in an image, matches them by disc path with the expected ones and hashes each
 * file's bytes straight from its sectors. libisofs supplies the tree, the recorded MD5s and the
 * positions of the data, while the data itself is read through a separate descriptor. A file
 * passes when its size and MD5 agree, and a final count finds files nobody expected. Cancelling
 * returns false and leaves the error untouched.
 */
#include "ImageVerifier.h"

#include "DiscIndex.h"

#include "DiscImageFormat.h"
#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "WriteText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h> // needs <cstdint> and <sys/types.h>

namespace {

constexpr qint64 kSectorBytes = 2048;
constexpr size_t kChunkBytes = 1 << 20;

// The node belongs to the image and is valid only while that image is alive.
struct ImageFile {
    IsoFile *file;
    QString discPath;
};

void collectFiles(IsoDir *dir, const QString &prefix, QList<ImageFile> &out)
{
    IsoDirIter *iter = nullptr;
    if (iso_dir_get_children(dir, &iter) < 0)
        return;
    IsoNode *node = nullptr;
    while (iso_dir_iter_next(iter, &node) == 1) {
        const QString name = DecodeFileName(QByteArray(iso_node_get_name(node)));
        const QString path = prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name;
        // Folders are descended into and regular files collected; links and other nodes are passed
        // over, so they do not enter the count at the end either.
        if (iso_node_get_type(node) == LIBISO_DIR)
            collectFiles(reinterpret_cast<IsoDir *>(node), path, out);
        else if (iso_node_get_type(node) == LIBISO_FILE)
            out.append({reinterpret_cast<IsoFile *>(node), path});
    }
    iso_dir_iter_free(iter);
}

} // namespace

bool ImageVerifier::verify(const QString &imagePath, const QList<DiskFile> &planned, QHash<QString, QByteArray> *md5s,
                           QString *error, bool indexInside)
{
    m_control.setCurrentFile(imagePath);
    const QByteArray encoded = EncodeFileName(imagePath);
    const DiscImageFormat::ReadBack read = DiscImageFormat::readBack(encoded);
    switch (read.failure) {
    case DiscImageFormat::ReadBack::Failure::NoLibrary:
        *error = writeText("WriteLibraryImage");
        return false;
    case DiscImageFormat::ReadBack::Failure::CannotOpen:
        *error = writeText("WriteCannotOpen", {imagePath, QString()}).trimmed();
        return false;
    case DiscImageFormat::ReadBack::Failure::NotAnImage:
        *error = writeText("VerifyUnreadable", {imagePath, read.reason});
        return false;
    case DiscImageFormat::ReadBack::Failure::None:
        break;
    }
    // A borrowed pointer: read owns the image and must outlive every node used below.
    IsoImage *image = read.image.get();

    QList<ImageFile> found;
    collectFiles(iso_image_get_root(image), QString(), found);
    QHash<QString, ImageFile> byPath;
    for (const ImageFile &f : found)
        byPath.insert(f.discPath, f);
    QList<DiskFile> files = planned;
    if (indexInside) {
        QSet<QString> named;
        for (const DiskFile &file : planned)
            named.insert(file.discPath);
        const QString folder = DiscIndex::folderName() + QLatin1Char('/');
        for (const ImageFile &f : std::as_const(found)) {
            // Files already planned are left out, since a second entry would be counted twice
            // against one file found.
            if (!f.discPath.startsWith(folder) || named.contains(f.discPath))
                continue;
            DiskFile index;
            index.discPath = f.discPath;
            // The plan has no size for these, so the image's own record serves as the expected
            // one; the MD5 comparison then checks the content.
            index.size = qint64(iso_file_get_size(f.file));
            files.append(index);
        }
    }

    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = writeText("WriteCannotOpen", {imagePath, systemReason(errno)});
        return false;
    }
    auto closeImage = qScopeGuard([fd] { ::close(fd); });
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<char> chunk(kChunkBytes);
    qsizetype fileCount = 0;
    // Inside this loop planned is the single file, hiding the parameter of the same name.
    for (const DiskFile &planned : files) {
        if (planned.kind != DiskFile::Kind::File)
            continue;
        ++fileCount;
        const auto it = byPath.constFind(planned.discPath);
        if (it == byPath.constEnd()) {
            *error = writeText("VerifyMissing", {planned.sourcePath, planned.discPath});
            return false;
        }
        IsoFile *file = it->file;
        char recorded[16];
        // A result of 1 means an MD5 is recorded; without one there is nothing to compare with, so
        // the image fails.
        if (iso_file_get_md5(image, file, recorded, 0) != 1) {
            *error = writeText("VerifyNoMd5", {planned.discPath});
            return false;
        }
        int sectionCount = 0;
        struct iso_file_section *sections = nullptr;
        // A large file can lie in several sections, in order. The array is allocated for the
        // caller, so each way out from here on must free it.
        if (iso_file_get_old_image_sections(file, &sectionCount, &sections, 0) < 0) {
            *error = writeText("VerifyRecord", {planned.discPath});
            return false;
        }
        qint64 imageSize = 0;
        QCryptographicHash md5(QCryptographicHash::Md5);
        bool readFailed = false;
        for (int s = 0; s < sectionCount && !readFailed; ++s) {
            // Block 100 starts at byte 204800. A section of 2.5 MiB there takes reads of at most 1
            // MiB, with the offset moving on by what each one returned.
            qint64 offset = qint64(sections[s].block) * kSectorBytes;
            qint64 left = sections[s].size;
            imageSize += left;
            while (left > 0) {
                if (m_control.isCancelled()) {
                    std::free(sections);
                    return false;
                }
                const ssize_t n = ::pread(fd, chunk.data(), size_t(qMin<qint64>(left, qint64(kChunkBytes))), offset);
                // Zero bytes while some are still due means the image ends too early, which counts
                // as a failed read.
                if (n <= 0) {
                    readFailed = true;
                    break;
                }
                md5.addData(QByteArrayView(chunk.data(), n));
                offset += n;
                left -= n;
                m_control.addBytes(n);
                m_control.report();
            }
        }
        std::free(sections);
        if (readFailed) {
            *error = writeText("VerifyReadAt", {imagePath, planned.discPath});
            return false;
        }
        // The size is the sum over all sections, compared before the MD5 so that a wrong length
        // gets its own message.
        if (imageSize != planned.size) {
            *error = writeText("VerifySize", {planned.discPath, QString::number(imageSize), QString::number(planned.size)});
            return false;
        }
        const QByteArray sum = md5.result();
        if (sum != QByteArray(recorded, 16)) {
            *error = writeText("VerifyDiffers", {planned.discPath, planned.sourcePath});
            return false;
        }
        // Filled file by file, so after a later failure the table holds the files that matched
        // until then.
        md5s->insert(planned.discPath, sum);
    }
    // Each expected file was found by its path, so a differing number points to extra files. The
    // list is counted and not the hash, which would merge two entries of the same path.
    if (found.size() != fileCount) {
        *error = writeText("VerifyCount", {QString::number(found.size()), QString::number(fileCount)});
        return false;
    }
    return true;
}
