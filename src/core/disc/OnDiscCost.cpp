#include "OnDiscCost.h"

#include "DiscImageFormat.h"
#include "DiscMedium.h"
#include "DiscTreeWalk.h"
#include "Elements.h"
#include "FileNameCodec.h"

#include <algorithm>

namespace {

constexpr qint64 kExtentBytes = Q_INT64_C(4294965248); // largest extent: 2^32 - one sector
constexpr qint64 kLargestIsoRecord = 255;               // a record's length is one byte
constexpr qint64 kLargestSuspEntry = 260;               // NM with a name of 255 bytes
constexpr qint64 kLargestJolietRecord = 162;            // 33 + 64 UTF-16 characters, padded
constexpr qint64 kNameGrowth = 8;                       // mangling of clashing ISO and Joliet names
constexpr qint64 kRootRename = 8;                       // " (NNNNN)" added to a clashing element

// Sectors of the empty image (system area, three volume descriptors, three
// MD5 tags, both roots with the root's continuation area, four path tables,
// the MD5 array and the five blocks libisofs leaves before the data) plus one
// sector for the rounding of each of the four path tables, the root's
// continuation area and the MD5 array, and the block of empty files.
constexpr qint64 kFixedSectors = 35 + 4 + 1 + 1 + 1;

qint64 roundUp(qint64 bytes, qint64 unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// UTF-16 units of a UTF-8 name: one per character, two for those beyond the BMP.
qint64 utf16Units(const QByteArray &name)
{
    qint64 units = 0;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++units;
        if (b >= 0xF0)
            ++units;
    }
    return units;
}

struct Tally {
    qint64 isoBytes = 0;    // ISO 9660 records and their Rock Ridge fields
    qint64 jolietBytes = 0; // Joliet records
    qint64 plainBytes = 0;  // data, path tables, MD5 array, rounding of folders

    // One entry in a folder's records, extents times for a file.
    void addEntry(const QByteArray &name, qint64 growth, qint64 extents)
    {
        addEntry(name.size(), utf16Units(name), growth, extents);
    }

    // The same by the name's length in bytes and in UTF-16 units.
    void addEntry(qint64 nameBytes, qint64 nameUnits, qint64 growth, qint64 extents)
    {
        const qint64 utf8 = nameBytes + growth;
        qint64 iso = 33 + std::min<qint64>(utf8 + kNameGrowth, 31) + 3;
        iso += iso & 1;
        // PX (RRIP 1.10), TF, NM split over record and continuation, the MD5
        // attribute, the continuation entry itself.
        const qint64 rr = 36 + 26 + (5 + utf8 + 5) + 16 + 28;
        qint64 joliet = 33 + 2 * std::min<qint64>(nameUnits + growth + kNameGrowth, 64);
        joliet += joliet & 1;
        isoBytes += (iso + rr) * extents;
        jolietBytes += joliet * extents;
    }

    // A folder's own directory: "." and "..", four path-table entries (ISO
    // names of at most 31 characters, Joliet of at most 64) and a sector of
    // rounding for each of its ISO directory, continuation area and Joliet
    // directory.
    void addFolderBody()
    {
        isoBytes += 2 * (34 + 36 + 26 + 16);
        jolietBytes += 2 * 34;
        plainBytes += 2 * 40 + 2 * 136 + 3 * DiscSectorBytes;
    }

    void addFile(qint64 size)
    {
        plainBytes += roundUp(std::max<qint64>(size, 0), DiscSectorBytes) + 16;
    }

    qint64 total() const
    {
        // Records never span a sector: a full sector holds at least
        // 2048 - (largest record) bytes of them.
        const qint64 iso = (isoBytes * DiscSectorBytes + (DiscSectorBytes - kLargestSuspEntry) - 1)
                           / (DiscSectorBytes - kLargestSuspEntry);
        const qint64 joliet = (jolietBytes * DiscSectorBytes + (DiscSectorBytes - kLargestJolietRecord) - 1)
                              / (DiscSectorBytes - kLargestJolietRecord);
        static_assert(kLargestSuspEntry >= kLargestIsoRecord);
        return iso + joliet + plainBytes;
    }
};

qint64 extentsOf(qint64 size)
{
    return std::max<qint64>(1, (size + kExtentBytes - 1) / kExtentBytes);
}

void addSubtree(Tally &t, const DiscTree &tree, int index, qint64 growth)
{
    const TDiscNode &n = tree.node(index);
    if (!n.Folder) {
        t.addEntry(n.Name, growth, extentsOf(n.Size));
        t.addFile(n.Size);
        return;
    }
    t.addEntry(n.Name, growth, 1);
    t.addFolderBody();
    for (int c = n.FirstChild; c >= 0; c = tree.node(c).NextSibling)
        addSubtree(t, tree, c, 0);
}

} // namespace

qint64 DiskFixedBytes()
{
    return (kFixedSectors + DiscImageFormat::mkisofsPadSectors) * DiscSectorBytes;
}

namespace {

void addAncestors(Tally &t, const QList<QByteArray> &ancestors)
{
    for (const QByteArray &name : ancestors) {
        t.addEntry(name, kRootRename, 1);
        t.addFolderBody();
    }
}

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

qint64 FilesElementCost(const TElement &element, const QList<QByteArray> &ancestors)
{
    Tally t;
    addAncestors(t, ancestors);
    const qint64 growth = ancestors.isEmpty() ? kRootRename : 0;
    for (const TItem &item : element.Items) {
        if (item.Attributes == 0)
            continue;
        const qint64 size = DiscFileSize(item);
        // An ASCII name is stored as it is; others as the file system stores them.
        const QStringView itemName = item.Name();
        if (isAscii(itemName)) {
            t.addEntry(itemName.size(), itemName.size(), growth, extentsOf(size));
        } else {
            const QByteArray name = EncodeFileName(itemName.toString());
            t.addEntry(name, growth, extentsOf(size));
        }
        t.addFile(size);
    }
    return t.total();
}

qint64 ElementCost(const DiscTree &tree, const QList<QByteArray> &ancestors)
{
    Tally t;
    addAncestors(t, ancestors);
    for (int top = tree.firstTop(); top >= 0; top = tree.node(top).NextSibling)
        addSubtree(t, tree, top, ancestors.isEmpty() ? kRootRename : 0);
    return t.total();
}
