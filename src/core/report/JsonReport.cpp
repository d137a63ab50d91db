/*
 * Writes a report of a measured and collated element list as JSON text, appended piece by piece to
 * one byte buffer. jsonReport sets down the head, then the disks from the list's disk table, then
 * one array per reason for an element being on no disk. bucketOf decides that reason for both
 * jsonReport and countUnplaced, so the counts agree with the arrays. The helpers for further
 * top-level keys start with their own comma, so they can only follow a member already written. The
 * sort vectors hold bare pointers into the list, which must stay unchanged until the text is
 * finished.
 */
#include "JsonReport.h"

#include "CompareNoCase.h"
#include "Elements.h"
#include "FileAttributes.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// An element falls into exactly one of these; Disk means it is written with its disk and appears
// in none of the arrays below the disks.
enum class Bucket { Disk, Oversized, NotPlaced, Empty, Missing };

// The order of the tests sets the priority. An element with DiskNo 3 that is also Missing counts
// as on disk 3, while a missing element with DiskNo DiskOversized counts as missing. Whatever no
// test catches is NotPlaced, so a new special disk number would land there unless it gets a test
// of its own.
Bucket bucketOf(const TElement &e)
{
    if (e.DiskNo > 0)
        return Bucket::Disk;
    if (e.Missing)
        return Bucket::Missing;
    if (e.DiskNo == DiskOversized)
        return Bucket::Oversized;
    if (e.DiskNo == DiskEmpty)
        return Bucket::Empty;
    return Bucket::NotPlaced;
}

// Elements with the report's sort key of their first row.
using Keyed = std::vector<std::pair<QByteArray, const TElement *>>;

// The pointer is stored, not the element, so the list must outlive out. An element without paths
// gets a null key, which sorts before the others.
void add(Keyed &out, const TElement *e)
{
    QByteArray key;
    for (const TItem &item : e->Items) {
        const QByteArray k = CollationKey(item.Path);
        // A null key means that no path has been taken yet. Without that test the empty start
        // value would compare below every real key and none would ever replace it.
        if (key.isNull() || k < key)
            key = k;
    }
    out.emplace_back(key, e);
}

// Written by hand rather than through QJsonObject, which would sort the keys:
// the keys keep the documented order, and a report of 100,000 elements is
// written in one pass over one buffer.
void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    // Going byte by byte is sound in UTF-8: the bytes of a character beyond ASCII are all 0x80 or
    // higher, so none can be mistaken for a quote, a backslash or a control character.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[uchar(c) >> 4];
                out += hex[uchar(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The files of the element's folders that hold only some of theirs.
void appendFiles(QByteArray &out, const TElement &e)
{
    // The first file found opens the array, so an element whose folders all go whole gets no
    // "files" key at all.
    bool any = false;
    for (const TItem &item : e.Items) {
        // Items without Only add nothing here, and the test must come before Only is dereferenced
        // below.
        if (!item.Only)
            continue;
        for (const QString &file : item.Only->Files) {
            out += any ? ", " : ", \"files\": [";
            appendString(out, item.Path + QLatin1Char('/') + file);
            any = true;
        }
    }
    if (any)
        out += ']';
}

// Adds one more top-level key with an array of texts. The name is written without escaping, so it
// has to be a plain key.
void appendStrings(QByteArray &out, const char *name, const QStringList &texts)
{
    out += ",\n  \"";
    out += name;
    out += "\": [";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        appendString(out, texts[i]);
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
    // own below the texts.
    out += texts.isEmpty() ? "]" : "\n  ]";
}

// Here "changed" is a list of plain paths, whereas appendChanged writes objects under the same
// key. The two belong to different kinds of run, and an info is meant to carry only one of them.
void appendNews(QByteArray &out, const ArchiveNews &news)
{
    out += ",\n  \"compare\": ";
    out += news.byContent ? "\"content\"" : "\"path\"";
    out += ",\n  \"unchanged\": { \"files\": " + QByteArray::number(news.unchangedFiles)
         + ", \"bytes\": " + QByteArray::number(news.unchangedBytes) + " }";
    out += ",\n  \"new\": { \"files\": " + QByteArray::number(news.newFiles) + ", \"bytes\": "
         + QByteArray::number(news.newBytes) + " }";
    appendStrings(out, "changed", news.changed);
    out += ",\n  \"moved\": [";
    for (qsizetype i = 0; i < news.moved.size(); ++i) {
        out += i == 0 ? "\n    { \"from\": " : ",\n    { \"from\": ";
        appendString(out, news.moved[i].from);
        out += ", \"to\": ";
        appendString(out, news.moved[i].to);
        out += ", \"disc\": ";
        appendString(out, news.moved[i].disc);
        out += " }";
    }
    out += news.moved.isEmpty() ? "]" : "\n  ]";
    appendStrings(out, "gone", news.gone);
}

// Sorts the caller's vector in place and writes it as an array. The indent is that of one element
// line and must have at least two characters, since the closing bracket is set two further left.
void appendElements(QByteArray &out, Keyed &elements, const char *indent)
{
    // Stable, so elements with equal keys keep the order they were added in and the same list
    // gives the same text each time.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (elements.empty()) {
        out += "[]";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TElement *e = elements[i].second;
        out += i == 0 ? "\n" : ",\n";
        out += indent;
        out += "{ \"paths\": [";
        for (std::size_t k = 0; k < e->Items.size(); ++k) {
            if (k > 0)
                out += ", ";
            appendString(out, e->Items[k].Path);
        }
        out += "], \"bytes\": ";
        out += QByteArray::number(e->Bytes);
        appendFiles(out, *e);
        // The paths that are symbolic links: the disk holds what they lead to.
        bool anyLink = false;
        for (const TItem &item : e->Items) {
            // The array opens at the first link found, so elements without symbolic links carry no
            // "throughLinks" key.
            if (!(item.Attributes & faSymLink))
                continue;
            out += anyLink ? ", " : ", \"throughLinks\": [";
            appendString(out, item.Path);
            anyLink = true;
        }
        if (anyLink)
            out += ']';
        // Readers can tell a piece of a split file by this key: parse in PlanFile.cpp skips every
        // element that has it, whatever its value.
        if (e->Part.isPart()) {
            out += ", \"part\": { \"number\": " + QByteArray::number(e->Part.Number) + ", \"of\": "
                   + QByteArray::number(e->Part.Of) + ", \"file\": ";
            appendString(out, e->Part.WholeName);
            out += ", \"offset\": " + QByteArray::number(e->Part.Offset) + ", \"wholeBytes\": "
                   + QByteArray::number(e->Part.WholeBytes) + " }";
        }
        out += " }";
    }
    out += '\n';
    // Takes all of indent but its last two characters: the 8 spaces used inside a disk close at 6,
    // the 4 of the top-level arrays at 2.
    out.append(indent, qsizetype(std::strlen(indent)) - 2);
    out += ']';
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a status is added. The return after it covers a value that matches no case.
const char *statusName(DiskWriteResult::Status status)
{
    switch (status) {
    case DiskWriteResult::Status::Written:
        return "written";
    case DiskWriteResult::Status::Verified:
        return "verified";
    case DiskWriteResult::Status::Failed:
        return "failed";
    case DiskWriteResult::Status::Skipped:
        return "skipped";
    case DiskWriteResult::Status::Cancelled:
        return "cancelled";
    }
    return "failed";
}

// Looks the result up by disk number, not by position. A disk without an entry gets null, which
// keeps the key present on every disk of a run that wrote some.
void appendWritten(QByteArray &out, const QHash<int, DiskWriteResult> &written, int diskNumber)
{
    out += ",\n      \"written\": ";
    const auto found = written.constFind(diskNumber);
    if (found == written.cend()) {
        out += "null";
        return;
    }
    out += "{ \"path\": ";
    appendString(out, found->path);
    out += ", \"status\": \"";
    out += statusName(found->status);
    out += "\", \"message\": ";
    appendString(out, found->message);
    out += " }";
}

// Sorts by the smallest path key as add does, but keeps the PlanChange, since the planned size and
// disk are needed too. Each change.element must be non-null and still in the list. An element
// planned with 100 bytes on disk 2 that now has 150 and sits on disk 5 gives bytes 150,
// plannedBytes 100, plannedDisk 2 and disk 5.
void appendChanged(QByteArray &out, const std::vector<PlanChange> &changed)
{
    std::vector<std::pair<QByteArray, const PlanChange *>> keyed;
    for (const PlanChange &change : changed) {
        QByteArray key;
        for (const TItem &item : change.element->Items) {
            const QByteArray k = CollationKey(item.Path);
            if (key.isNull() || k < key)
                key = k;
        }
        keyed.emplace_back(key, &change);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    out += ",\n  \"changed\": ";
    if (keyed.empty()) {
        out += "[]";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const PlanChange &change = *keyed[i].second;
        const TElement &e = *change.element;
        out += i == 0 ? "\n" : ",\n";
        out += "    { \"paths\": [";
        for (std::size_t k = 0; k < e.Items.size(); ++k) {
            if (k > 0)
                out += ", ";
            appendString(out, e.Items[k].Path);
        }
        out += "], \"bytes\": ";
        out += QByteArray::number(e.Bytes);
        out += ", \"plannedBytes\": ";
        out += QByteArray::number(change.plannedBytes);
        out += ", \"plannedDisk\": ";
        out += QByteArray::number(change.plannedDisk);
        out += ", \"disk\": ";
        // Numbers of 0 and below are codes, not disks, so they become null; the arrays further up
        // tell why the element has no disk.
        out += e.DiskNo > 0 ? QByteArray::number(e.DiskNo) : QByteArray("null");
        out += " }";
    }
    out += "\n  ]";
}

} // namespace

QByteArray jsonString(const QString &text)
{
    QByteArray out;
    appendString(out, text);
    return out;
}

// The order of the steps is the order of the keys in the text. The list is only read, and all the
// values come from its present state, apart from the parity image sizes, which are asked of the
// file system.
QByteArray jsonReport(const TElements &list, const JsonReportInfo &info)
{
    QByteArray out;
    out += "{\n  \"capacity\": ";
    out += QByteArray::number(list.DiskCapacity);
    out += ",\n  \"medium\": ";
    if (info.medium.isEmpty())
        out += "null";
    else
        appendString(out, info.medium);
    out += ",\n  \"method\": ";
    appendString(out, info.method);
    out += ",\n  \"disks\": [";
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        // The used disks start at index 4 of Disks, so with UsedDiskCount 3 the loop reads entries
        // 4, 5 and 6. The table must hold at least 4 + UsedDiskCount entries.
        const TDisk &disk = list.Disks[std::size_t(4 + i)];
        Keyed members;
        for (const TElement *e : disk.Members)
            add(members, e);
        out += i == 0 ? "\n" : ",\n";
        out += "    { \"number\": ";
        out += QByteArray::number(disk.Number);
        out += ", \"bytes\": ";
        out += QByteArray::number(disk.UsedBytes);
        out += ", \"onDiscBytes\": ";
        // Keyed by the disk's number. No entry gives null, which is not the same as a size of 0.
        const auto onDisc = info.onDiscBytes.constFind(disk.Number);
        out += onDisc == info.onDiscBytes.cend() ? QByteArray("null") : QByteArray::number(*onDisc);
        out += ",\n      \"elements\": ";
        appendElements(out, members, "        ");
        // An empty hash means that no disks were written in this run, and then the key is left out
        // rather than set to null.
        if (!info.written.isEmpty())
            appendWritten(out, info.written, disk.Number);
        out += " }";
    }
    // With no disks the bracket opened above closes at once, giving "[]".
    out += list.UsedDiskCount > 0 ? "\n  ]" : "]";
    if (!info.parity.isEmpty()) {
        out += ",\n  \"parity\": [";
        for (qsizetype i = 0; i < info.parity.size(); ++i) {
            const DiskWriteResult &p = info.parity[i];
            out += i == 0 ? "\n" : ",\n";
            out += "    { \"number\": ";
            out += QByteArray::number(p.diskNumber);
            out += ", \"path\": ";
            appendString(out, p.path);
            out += ", \"status\": \"";
            out += statusName(p.status);
            out += "\", \"message\": ";
            appendString(out, p.message);
            out += ", \"volumeId\": ";
            appendString(out, p.volumeId);
            // The size of the image made; none for one not written.
            const QFileInfo image(p.path);
            // A size is given only for a verified image that is a regular file at this moment; an
            // image with any other status gets null even if a file lies at its path.
            const bool made = p.status == DiskWriteResult::Status::Verified && image.isFile();
            out += ", \"bytes\": ";
            out += made ? QByteArray::number(image.size()) : QByteArray("null");
            out += " }";
        }
        out += "\n  ]";
    }

    // Unlike the disks, these arrays come from a walk over the whole list. Elements on a disk are
    // passed over, as they were written from the disk's Members above.
    Keyed oversized, notPlaced, empty, missing;
    for (const auto &owned : list.Items) {
        const TElement *e = owned.get();
        switch (bucketOf(*e)) {
        case Bucket::Disk:
            break;
        case Bucket::Oversized:
            add(oversized, e);
            break;
        case Bucket::NotPlaced:
            add(notPlaced, e);
            break;
        case Bucket::Empty:
            add(empty, e);
            break;
        case Bucket::Missing:
            add(missing, e);
            break;
        }
    }
    // Fixes the order of the four keys. Each is written even when its array is empty, so a script
    // can count on finding it.
    const std::pair<const char *, Keyed *> buckets[] = {
        {"oversized", &oversized}, {"notPlaced", &notPlaced}, {"empty", &empty}, {"missing", &missing}};
    for (const auto &[name, elements] : buckets) {
        out += ",\n  \"";
        out += name;
        out += "\": ";
        appendElements(out, *elements, "    ");
    }
    // A set but empty value still writes "changed": [], which tells a run whose plan matched
    // throughout from a run without a plan.
    if (info.changed)
        appendChanged(out, *info.changed);
    if (info.news)
        appendNews(out, *info.news);
    out += "\n}\n";
    return out;
}

// Counts elements, not paths: one element with three missing paths adds 1. A missing element that
// still has a disk number above 0 is not counted.
UnplacedCounts countUnplaced(const TElements &list)
{
    UnplacedCounts counts;
    for (const auto &owned : list.Items) {
        switch (bucketOf(*owned)) {
        case Bucket::Disk:
            break;
        case Bucket::Oversized:
            ++counts.oversized;
            break;
        case Bucket::NotPlaced:
            ++counts.notPlaced;
            break;
        case Bucket::Empty:
            ++counts.empty;
            break;
        case Bucket::Missing:
            ++counts.missing;
            break;
        }
    }
    return counts;
}
