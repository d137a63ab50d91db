/*
 * Writes, reads and checks parity images: ISO images made with libisofs that hold one parity
 * shard, the checksums of the set, its description and a README. treeOf fixes the four files and
 * their order for both measure and write, so that both work from the same layout. write builds the
 * image in a private folder, reads it back through read, compares the shard, and only then syncs
 * it and renames it to the target. read locates the shard as byte ranges in the image file, so its
 * users can read it without mounting. sessionIntact checks the image as a whole, beyond the shard.
 */
#include "ParityImage.h"

#include "ParityFiles.h"

#include "DiscImageFormat.h"
#include "DiskFileList.h"
#include "DiskImageWriter.h"
#include "SafeFile.h"
#include "DiskWriteControl.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

// Lets the libisofs header define the burn_source structure itself instead of relying on libburn's
// header.
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

namespace {

constexpr qint64 kSector = 2048;
constexpr qint64 kSmallFileLimit = qint64(1) << 31; // the description and checksums of any set

// Owns one reference to a libisofs image and gives it back on every return path.
struct ImportedImage {
    IsoImage *image = nullptr;
    ~ImportedImage()
    {
        if (image)
            iso_image_unref(image);
    }
};

bool import(const QString &path, ImportedImage *out, QString *error)
{
    DiscImageFormat::ReadBack read = DiscImageFormat::readBack(QFile::encodeName(path));
    switch (read.failure) {
    case DiscImageFormat::ReadBack::Failure::NoLibrary:
        *error = QStringLiteral("libisofs cannot start");
        return false;
    case DiscImageFormat::ReadBack::Failure::CannotOpen:
        *error = QStringLiteral("Cannot open file \"%1\".").arg(path);
        return false;
    case DiscImageFormat::ReadBack::Failure::NotAnImage:
        *error = QStringLiteral("\"%1\" cannot be read as an image. %2").arg(path, read.reason);
        return false;
    case DiscImageFormat::ReadBack::Failure::None:
        break;
    }
    // The reference moves from the read-back result to out, whose destructor drops it.
    out->image = read.image.release();
    return true;
}

// The byte ranges of a file inside the image, in file order; empty when the name is absent or is
// not a regular file. A large file can have several sections, so callers must not assume one
// range.
std::vector<ShardFile::Piece> piecesOf(IsoImage *image, const char *name)
{
    std::vector<ShardFile::Piece> pieces;
    IsoNode *node = nullptr;
    const QByteArray path = QByteArray("/") + name;
    if (iso_tree_path_to_node(image, path.constData(), &node) != 1 || iso_node_get_type(node) != LIBISO_FILE)
        return pieces;
    int count = 0;
    struct iso_file_section *sections = nullptr;
    if (iso_file_get_old_image_sections(reinterpret_cast<IsoFile *>(node), &count, &sections, 0) < 0)
        return pieces;
    // Sections count in 2 KiB blocks, pieces in bytes: block 300 starts at byte 614400.
    for (int i = 0; i < count; ++i)
        pieces.push_back({qint64(sections[i].block) * kSector, qint64(sections[i].size)});
    // libisofs allocates the array and leaves it to the caller to free.
    std::free(sections);
    return pieces;
}

// The MD5 libisofs recorded for the file name while it read it to make the
// image (hex); empty when none.
QByteArray recordedMd5(IsoImage *image, const char *name)
{
    IsoNode *node = nullptr;
    const QByteArray path = QByteArray("/") + name;
    char md5[16];
    // The result is binary; toHex turns its 16 bytes into the 32 digits that the set records.
    if (iso_tree_path_to_node(image, path.constData(), &node) != 1 || iso_node_get_type(node) != LIBISO_FILE
        || iso_file_get_md5(image, reinterpret_cast<IsoFile *>(node), md5, 0) != 1)
        return {};
    return QByteArray(md5, 16).toHex();
}

// True when the bytes of file are those whose sector checksums are sums (one
// per 2 KiB sector, the last one short), read in large steps.
bool matchesSectorChecksums(const ShardFile &file, const std::vector<uint32_t> &sums, DiskWriteControl &control)
{
    // The equal count also keeps the index into sums within range in the loop below.
    if (qint64(sums.size()) != ParitySet::sectorsIn(file.size()))
        return false;
    // 4 MiB is a whole number of sectors (2048), so a sector never straddles two reads and only
    // the last one of the file can be short.
    constexpr qint64 kChunk = 4 << 20;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kChunk]);
    size_t sector = 0;
    for (qint64 at = 0; at < file.size(); at += kChunk) {
        // Cancelling gives false just as a mismatch does, so the caller must ask control before it
        // reports a difference.
        if (control.isCancelled())
            return false;
        const qint64 want = qMin(kChunk, file.size() - at);
        if (file.read(at, buffer.get(), want) != want)
            return false;
        for (qint64 s = 0; s < want; s += kSector)
            if (ParitySet::sectorChecksum(buffer.get() + s, qMin(kSector, want - s)) != sums[sector++])
                return false;
    }
    return true;
}

// A small file of the image, read whole; null when absent or unreadable.
QByteArray readSmall(const QString &path, IsoImage *image, const char *name)
{
    std::vector<ShardFile::Piece> pieces = piecesOf(image, name);
    qint64 size = 0;
    for (const auto &p : pieces)
        size += p.bytes;
    // The sizes come from the image, which may be damaged; the limit is tested before memory is
    // allocated for them.
    if (pieces.empty() || size >= kSmallFileLimit)
        return {};
    QString error;
    const ShardFile file = ShardFile::open(path, std::move(pieces), &error);
    QByteArray bytes(size, Qt::Uninitialized);
    if (!file.isValid() || file.read(0, reinterpret_cast<uint8_t *>(bytes.data()), size) != size)
        return {};
    return bytes;
}

// The four files of the parity image of shard; the small ones in folder.
QList<DiskFile> treeOf(const ParitySet &set, int shard, const QString &folder, const QString &shardPath)
{
    // Sizes are computed from the set and not from files on disk, which is why measure can use it
    // with paths that do not exist. In write they must equal what saveSmall stores.
    QList<DiskFile> files;
    auto add = [&](const char *name, const QString &source, qint64 size) {
        DiskFile f;
        f.kind = DiskFile::Kind::File;
        f.sourcePath = source;
        f.discPath = QString::fromLatin1(name);
        f.size = size;
        f.mode = 0444;
        // The set's creation time stands in for file times, so an image made again later does not
        // differ by its dates.
        f.mtime = f.atime = f.ctime = set.created;
        files.append(f);
    };
    // Four bytes for each sector of every shard, data and parity: five shards of 1000 sectors give
    // 20000 bytes.
    const qint64 checksumBytes = [&] {
        qint64 total = 0;
        for (int i = 0; i < set.shardCount(); ++i)
            total += set.sectorsOf(i) * 4;
        return total;
    }();
    add(ParityImage::ChecksumsName, folder + QLatin1Char('/') + QLatin1String(ParityImage::ChecksumsName), checksumBytes);
    add(ParityImage::ShardName, shardPath, set.shardBytes);
    add(ParityImage::DescriptionName, folder + QLatin1Char('/') + QLatin1String(ParityImage::DescriptionName),
        set.toJson(shard).size());
    add(ParityImage::ReadmeName, folder + QLatin1Char('/') + QLatin1String(ParityImage::ReadmeName), set.describe().size());
    return files;
}

bool saveSmall(const QString &path, const QByteArray &bytes, QString *error)
{
    // writeNew returns the reason for a failure, and an empty string on success.
    const QString reason = SafeFile::writeNew(path, bytes);
    if (!reason.isEmpty()) {
        *error = QStringLiteral("Unable to write to %1. %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace

// Fails when the image or its description cannot be used. Damaged checksums are no failure:
// checksumsIntact is then false, and the caller can look for a better copy in another image of the
// set.
std::optional<ParityImage::Contents> ParityImage::read(const QString &path, QString *error)
{
    ImportedImage imported;
    if (!import(path, &imported, error))
        return std::nullopt;
    Contents contents;
    const QByteArray json = readSmall(path, imported.image, DescriptionName);
    if (json.isEmpty()) {
        *error = QStringLiteral("\"%1\" holds no parity set description").arg(path);
        return std::nullopt;
    }
    auto set = ParitySet::fromJson(json, error, &contents.self);
    if (!set) {
        *error = QStringLiteral("\"%1\": %2").arg(path, *error);
        return std::nullopt;
    }
    // Parity shards follow the data shards. With 3 data and 2 parity images, self must be 3 or 4;
    // another value would lead to a wrong index later.
    if (contents.self < set->dataCount || contents.self >= set->shardCount()) {
        *error = QStringLiteral("\"%1\": the parity set description is damaged").arg(path);
        return std::nullopt;
    }
    contents.set = std::move(*set);
    contents.checksumsIntact = contents.set.takeChecksums(readSmall(path, imported.image, ChecksumsName));
    contents.shardPieces = piecesOf(imported.image, ShardName);
    contents.shardMd5 = recordedMd5(imported.image, ShardName);
    return contents;
}

// Compares the image with the MD5 that libisofs stored for its session, which also covers the
// volume descriptors, directories and small files that the shard's sector checksums do not reach.
bool ParityImage::sessionIntact(const QString &path, QString *error)
{
    ImportedImage imported;
    if (!import(path, &imported, error))
        return false;
    uint32_t start = 0, end = 0;
    char recorded[16];
    if (iso_image_get_session_md5(imported.image, &start, &end, recorded, 0) != 1) {
        *error = QStringLiteral("\"%1\" holds no session MD5").arg(path);
        return false;
    }
    QString openError;
    // start and end are block numbers, with end just past the last block, so the range is end -
    // start blocks long.
    const ShardFile file = ShardFile::open(path, {{qint64(start) * kSector, qint64(end - start) * kSector}}, &openError);
    if (!file.isValid()) {
        *error = openError;
        return false;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    constexpr qint64 kChunk = 4 << 20;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kChunk]);
    for (qint64 at = 0; at < file.size(); at += kChunk) {
        const qint64 want = qMin(kChunk, file.size() - at);
        if (file.read(at, buffer.get(), want) != want) {
            *error = QStringLiteral("\"%1\" is shorter than its session").arg(path);
            return false;
        }
        md5.addData(QByteArrayView(buffer.get(), want));
    }
    if (md5.result() != QByteArray(recorded, 16)) {
        *error = QStringLiteral("\"%1\" differs from its recorded MD5").arg(path);
        return false;
    }
    return true;
}

// The bytes to keep free on a medium so that the parity image of a set of imageCount images,
// parity included, still fits on one of the same size. The largest data image decides, since each
// shard is as long as that.
qint64 ParityImage::reserveBytes(qint64 mediumBytes, int imageCount)
{
    // The description and README: at most 512 bytes per image and 4 KiB
    // more, each; the tree of four files (volume descriptors, path tables,
    // folders, the MD5 array): at most 32 sectors; the pad of a burn.
    const qint64 fixed = 2 * ParitySet::sectorsIn(qint64(imageCount) * 512 + 4096) + 32 + DiscImageFormat::mkisofsPadSectors;
    // The parity image holds the largest data image's S sectors and 4 bytes
    // for every sector of every image: S * (1 + imageCount / 512) + fixed
    // sectors must fit the medium.
    const qint64 medium = mediumBytes / kSector;
    // Solves the inequality above for S. The one sector taken off covers rounding the checksum
    // file up. With 10 images and 522000 sectors left after fixed and that one, S is 522000 * 512
    // / 522 = 512000; the checksums then take 512000 * 10 / 512 = 10000 sectors, and both together
    // the 522000.
    const qint64 largest = (medium - fixed - 1) * 512 / (512 + imageCount);
    return qMax<qint64>(0, medium - DiscImageFormat::mkisofsPadSectors - largest) * kSector;
}

// Returns an empty function when there is no medium size or no parity, so it must be tested before
// it is called. disks counts the data images only; the parity images are added here.
std::function<qint64(int disks)> ParityImage::reserveFor(qint64 mediumBytes, int parity)
{
    if (mediumBytes <= 0 || parity <= 0)
        return {};
    return [mediumBytes, parity](int disks) { return reserveBytes(mediumBytes, disks + parity); };
}

// The size of the parity image without making it. It uses the same tree, fixed time and volume ID
// as write.
qint64 ParityImage::measure(const ParitySet &set, int shard, QString *error)
{
    DiskWriteControl control;
    DiskImageWriter writer(control);
    writer.setFixedTime(set.created);
    // Nothing is read to measure: the files need not exist.
    const QList<DiskFile> files = treeOf(set, shard, QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent/shard"));
    return writer.measure(files, set.shards[shard].volumeId, error);
}

// shardPath must hold the complete shard and is left in place for the caller to remove. On failure
// or cancellation the target is untouched; a cancellation is to be seen from control, not from the
// result.
bool ParityImage::write(const ParitySet &set, int shard, const QString &shardPath, const QString &target, bool replace,
                        DiskWriteControl &control, QString *error)
{
    error->clear();
    const QString folder = QFileInfo(target).absolutePath();
    // A private folder (mode 0700, a new name) beside the target holds the
    // small files and the image until it is checked.
    QTemporaryDir work(folder + QStringLiteral("/.tessapart-parity-XXXXXX"));
    if (!work.isValid()) {
        *error = QStringLiteral("Cannot create a folder in \"%1\". %2").arg(folder, work.errorString());
        return false;
    }
    const QByteArray json = set.toJson(shard);
    if (!saveSmall(work.filePath(QLatin1String(DescriptionName)), json, error)
        || !saveSmall(work.filePath(QLatin1String(ChecksumsName)), set.checksumBytes(), error)
        || !saveSmall(work.filePath(QLatin1String(ReadmeName)), set.describe(), error))
        return false;
    const QList<DiskFile> files = treeOf(set, shard, work.path(), shardPath);
    const QString part = work.filePath(QStringLiteral("image.part"));
    // Made again from the set's description (a lost parity image rebuilt),
    // the image is the same byte for byte: its own times are the set's.
    DiskImageWriter writer(control);
    writer.setFixedTime(set.created);
    if (!writer.write(files, set.shards[shard].volumeId, part, 0, error))
        return false;

    // Read back: the set as written, the checksums whole; the shard as
    // libisofs read it has the set's MD5, and its bytes in the image have
    // the set's sector checksums (or, without those, its MD5).
    QString readError;
    const auto back = read(part, &readError);
    QString shardError;
    const ShardFile shardFile = back ? ShardFile::open(part, back->shardPieces, &shardError) : ShardFile();
    // back is tested first because the later terms dereference it. Comparing the JSON text covers
    // the whole description at once.
    bool same = back && back->self == shard && back->checksumsIntact && back->set.toJson(shard) == json
                && shardFile.isValid() && shardFile.size() == set.shardBytes && back->shardMd5 == set.shards[shard].md5;
    // A set may come without checksums for this shard; then the bytes are hashed instead.
    const bool withSums = size_t(shard) < set.checksums.size() && !set.checksums[size_t(shard)].empty();
    if (same && withSums) {
        same = matchesSectorChecksums(shardFile, set.checksums[size_t(shard)], control);
        if (control.isCancelled())
            return false;
    } else if (same) {
        QCryptographicHash md5(QCryptographicHash::Md5);
        constexpr qint64 kChunk = 4 << 20;
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[kChunk]);
        // Ends at the first short read, with same already false, so the digest of an incomplete
        // buffer is not accepted.
        for (qint64 at = 0; at < shardFile.size() && same; at += kChunk) {
            if (control.isCancelled())
                return false;
            const qint64 want = qMin(kChunk, shardFile.size() - at);
            same = shardFile.read(at, buffer.get(), want) == want;
            md5.addData(QByteArrayView(buffer.get(), want));
        }
        same = same && md5.result().toHex() == set.shards[shard].md5;
    }
    if (!same) {
        *error = QStringLiteral("The parity image \"%1\" does not read back as written. %2").arg(target, readError);
        return false;
    }
    // Opened again only to sync it: the data must be on the disk before the rename, or a crash
    // could leave the target's name on an incomplete image. finish closes the descriptor.
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !ParityFiles::finish(fd, part, error))
        return false;
    // The last step, so a file under the target name is replaced only by an image that has passed
    // the comparison.
    return ParityFiles::place(part, target, replace, error);
}
