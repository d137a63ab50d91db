/*
 * A set is converted here to its stored forms and back: a JSON description, a binary table of
 * sector checksums, and a text for people. When storing, the checksums come first, then
 * sealChecksums, then toJson, because the description carries the table's MD5. When loading, the
 * order is reversed: fromJson supplies the shard sizes and that MD5, and takeChecksums uses both
 * to judge the table.
 */
#include "ParitySet.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>

#include <isa-l/crc.h>

#include "ReedSolomonCode.h"

namespace {

// Only this exact version is accepted by fromJson, so older and newer descriptions are refused
// alike.
constexpr int kFormatVersion = 1;
// Compared literally on reading; a changed value would make existing descriptions unreadable.
const char kFormatName[] = "tessapart-parity-set";

} // namespace

// For a partial last sector, pass its recorded bytes without padding, as ParityRepair does; a
// checksum over the padded sector would differ.
uint32_t ParitySet::sectorChecksum(const uint8_t *data, qint64 bytes)
{
    return crc32_gzip_refl(0, data, uint64_t(bytes));
}

QByteArray ParitySet::toJson(int self) const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormatName));
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("set"), id);
    root.insert(QStringLiteral("label"), label);
    root.insert(QStringLiteral("created"), QDateTime::fromSecsSinceEpoch(created, Qt::UTC).toString(Qt::ISODate));
    root.insert(QStringLiteral("dataImages"), dataCount);
    root.insert(QStringLiteral("parityImages"), parityCount);
    root.insert(QStringLiteral("shardBytes"), double(shardBytes));
    root.insert(QStringLiteral("sectorBytes"), double(SectorBytes));
    root.insert(QStringLiteral("code"), QStringLiteral("reed-solomon gf(2^8) cauchy (isa-l gf_gen_cauchy1_matrix)"));
    root.insert(QStringLiteral("checksum"), QStringLiteral("crc32 (gzip) of every sector, little-endian, shard by shard"));
    root.insert(QStringLiteral("checksumsMd5"), QString::fromLatin1(checksumsMd5));
    // Left out when there is no shard to name; the reader's default then yields -1 again.
    if (self >= 0)
        root.insert(QStringLiteral("self"), self);
    QJsonArray images;
    for (int i = 0; i < shards.size(); ++i) {
        const ParityShardInfo &s = shards[i];
        QJsonObject o;
        // For readers of the JSON only: fromJson goes by an entry's position in the array, so the
        // order of the entries must not change.
        o.insert(QStringLiteral("index"), i);
        o.insert(QStringLiteral("role"), s.parity ? QStringLiteral("parity") : QStringLiteral("data"));
        o.insert(QStringLiteral("name"), s.name);
        o.insert(QStringLiteral("volumeId"), s.volumeId);
        o.insert(QStringLiteral("size"), double(s.size));
        o.insert(QStringLiteral("md5"), QString::fromLatin1(s.md5));
        images.append(o);
    }
    root.insert(QStringLiteral("images"), images);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks go from general to specific: the format name, then the version, then the content. A
// description of another version thus gets a message that says so instead of being called damaged.
// Nothing is returned unless all of them pass.
std::optional<ParitySet> ParitySet::fromJson(const QByteArray &json, QString *error, int *self)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = doc.object();
    if (doc.isNull() || root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
        *error = QStringLiteral("not a parity set description");
        return std::nullopt;
    }
    if (root.value(QStringLiteral("version")).toInt() != kFormatVersion) {
        *error = QStringLiteral("a parity set description of version %1, this program reads version %2")
                     .arg(root.value(QStringLiteral("version")).toInt())
                     .arg(kFormatVersion);
        return std::nullopt;
    }
    ParitySet set;
    set.id = root.value(QStringLiteral("set")).toString();
    set.label = root.value(QStringLiteral("label")).toString();
    set.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate).toSecsSinceEpoch();
    set.dataCount = root.value(QStringLiteral("dataImages")).toInt();
    set.parityCount = root.value(QStringLiteral("parityImages")).toInt();
    set.shardBytes = qint64(root.value(QStringLiteral("shardBytes")).toDouble());
    set.checksumsMd5 = root.value(QStringLiteral("checksumsMd5")).toString().toLatin1();
    if (self)
        *self = root.value(QStringLiteral("self")).toInt(-1);
    const QJsonArray images = root.value(QStringLiteral("images")).toArray();
    // Lower case is required because MD5s are compared as text with the output of toHex, which is
    // lower case.
    static const QRegularExpression md5Form(QStringLiteral("^[0-9a-f]{32}$"));
    // The shape is checked against the code's limits and the number of entries, so that later
    // indexing by shard number stays in range. The sector size must equal SectorBytes, as the
    // positions of checksums are computed from it.
    bool sound = !set.id.isEmpty() && ReedSolomonCode::validShape(set.dataCount, set.parityCount)
                 && images.size() == set.dataCount + set.parityCount && set.shardBytes > 0
                 && set.shardBytes % SectorBytes == 0
                 && qint64(root.value(QStringLiteral("sectorBytes")).toDouble()) == SectorBytes;
    for (int i = 0; sound && i < images.size(); ++i) {
        const QJsonObject o = images[i].toObject();
        ParityShardInfo s;
        // The role must agree with the position: with 3 data and 2 parity images, entries 0 to 2
        // are data and 3 to 4 are parity. An absent role reads as data.
        s.parity = o.value(QStringLiteral("role")).toString() == QLatin1String("parity");
        s.name = o.value(QStringLiteral("name")).toString();
        s.volumeId = o.value(QStringLiteral("volumeId")).toString();
        // A data image may be shorter than shardBytes, as the rest counts as zeros, but a parity
        // shard has to fill it exactly.
        s.size = qint64(o.value(QStringLiteral("size")).toDouble());
        s.md5 = o.value(QStringLiteral("md5")).toString().toLatin1();
        // A name is a plain file name in the set's folder, never a path.
        sound = s.parity == (i >= set.dataCount) && !s.name.isEmpty() && !s.name.contains(QLatin1Char('/'))
                && s.name != QLatin1String(".") && s.name != QLatin1String("..") && s.size >= 0
                && s.size <= set.shardBytes && (!s.parity || s.size == set.shardBytes)
                && md5Form.match(QString::fromLatin1(s.md5)).hasMatch();
        // A failing entry is appended too, but the loop then stops and the whole set is dropped.
        set.shards.append(s);
    }
    if (!sound) {
        *error = QStringLiteral("the parity set description is damaged");
        return std::nullopt;
    }
    return set;
}

// Four bytes per sector with no header or separators, so the table can be split again only with
// the shard sizes at hand. The buffer is sized in a first pass, which lets the second write
// through a plain pointer.
QByteArray ParitySet::checksumBytes() const
{
    QByteArray out;
    qint64 total = 0;
    for (const auto &c : checksums)
        total += qint64(c.size());
    out.resize(total * 4);
    char *p = out.data();
    for (const auto &c : checksums)
        for (uint32_t v : c) {
            // The byte order is fixed so that the table and its MD5 are the same on any machine:
            // 0x12345678 is stored as 78 56 34 12.
            qToLittleEndian(v, p);
            p += 4;
        }
    return out;
}

// The shards must be filled in first, because their sizes fix the expected length: shards of 5000
// and 4096 bytes have 3 + 2 sectors, so 20 bytes. Both checks come before the assignment, and a
// refused table leaves the present checksums as they were.
bool ParitySet::takeChecksums(const QByteArray &bytes)
{
    qint64 total = 0;
    for (int i = 0; i < shards.size(); ++i)
        total += sectorsOf(i);
    if (bytes.size() != total * 4)
        return false;
    // With no MD5 recorded, the length is the only check made.
    if (!checksumsMd5.isEmpty() && QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() != checksumsMd5)
        return false;
    checksums.assign(size_t(shards.size()), {});
    const char *p = bytes.constData();
    for (int i = 0; i < shards.size(); ++i) {
        auto &c = checksums[size_t(i)];
        c.resize(size_t(sectorsOf(i)));
        for (auto &v : c) {
            v = qFromLittleEndian<uint32_t>(p);
            p += 4;
        }
    }
    return true;
}

// Call it after the last change to the checksums and before toJson; with an outdated MD5 in the
// description, takeChecksums would refuse the table on reading.
void ParitySet::sealChecksums()
{
    checksumsMd5 = QCryptographicHash::hash(checksumBytes(), QCryptographicHash::Md5).toHex();
}

QByteArray ParitySet::describe() const
{
    QString text;
    // The three strings are replaced in a single pass, so a label that itself contains something
    // like %3 is printed as it is.
    text += QStringLiteral("Parity set %1 (%2), written %3 UTC\n\n")
                .arg(id, label, QDateTime::fromSecsSinceEpoch(created, Qt::UTC).toString(Qt::ISODate));
    text += QStringLiteral("%1 data images and %2 parity images. Any %2 images of the set that are lost,\n"
                           "or damaged places on up to %2 images at the same place, are rebuilt bit for bit\n"
                           "from the others with:\n\n    tessapart-cli --repair FOLDER\n\n"
                           "Copy every image (or what a damaged disc still gives: ddrescue -b 2048 /dev/sr0 IMAGE.iso\n"
                           "IMAGE.map) under its name below into FOLDER first.\n\n")
                .arg(dataCount)
                .arg(parityCount);
    text += QStringLiteral("Reed-Solomon code over GF(2^8), Cauchy matrix (ISA-L), %1 bytes per shard; PARITY.BIN\n"
                           "holds this image's shard, CHECKSUMS.CRC the CRC-32 of every 2048-byte sector of every\n"
                           "image, PARITYSET.JSON this description for programs.\n\n")
                .arg(shardBytes);
    // People see the images numbered from 1, while the JSON index and the shard numbers in the
    // code start at 0.
    for (int i = 0; i < shards.size(); ++i) {
        const ParityShardInfo &s = shards[i];
        // A parity image's line carries the MD5 of the shard inside it, not of the image file,
        // hence the added note; comparing it with the MD5 of the whole file would not match.
        text += QStringLiteral("%1  %2  %3  %4 bytes  MD5 %5%6\n")
                    .arg(i + 1, 3)
                    .arg(s.name, s.volumeId)
                    .arg(s.size)
                    .arg(QString::fromLatin1(s.md5), s.parity ? QStringLiteral(" (of PARITY.BIN)") : QString());
    }
    return text.toUtf8();
}
