#include "FileSplit.h"

#include "Elements.h"
#include "FileAttributes.h"

#include <memory>
#include <vector>

namespace {

constexpr qint64 kSector = 2048;

bool isWholeFile(const TElement &e)
{
    return !e.Deleted && !e.Part.isPart() && e.Items.size() == 1 && e.Items.front().Attributes != 0
           && (e.Items.front().Attributes & faDirectory) == 0 && e.Bytes > 0 && (e.Checked || e.DiskNo <= 0);
}

// The element as one part of length bytes from offset.
void makePart(TElement &part, const TElement &whole, int number, int count, qint64 offset, qint64 length)
{
    part.Items = whole.Items;
    part.Checked = whole.Checked;
    part.DiskNo = DiskNotPlaced;
    part.Part.Number = number;
    part.Part.Of = count;
    part.Part.Offset = offset;
    part.Part.WholeBytes = whole.Bytes;
    part.Part.WholeName = whole.Items.front().Name().toString();
    part.Items.front().SetName(PartName(part.Part.WholeName, number, count));
    part.Items.front().Bytes = length;
    part.Bytes = length;
}

qint64 costOf(const TSplitRule &rule, const TElement &e)
{
    return rule.cost ? rule.cost(e) : e.Bytes;
}

// The longest part of whole that fits one disk under rule; 0 when none does.
qint64 longestPart(const TSplitRule &rule, const TElement &whole)
{
    if (!rule.wholeSectors && !rule.cost)
        return rule.capacity;
    TElement probe;
    const auto fits = [&](qint64 length) {
        makePart(probe, whole, 1, 999, 0, length);
        return costOf(rule, probe) <= rule.capacity;
    };
    const qint64 unit = rule.wholeSectors ? kSector : 1;
    qint64 low = 0, high = whole.Bytes / unit + 1; // low fits (or is 0), high does not
    if (fits(high * unit))
        return high * unit;
    while (high - low > 1) {
        const qint64 mid = low + (high - low) / 2;
        (fits(mid * unit) ? low : high) = mid;
    }
    return low * unit;
}

// The longest part of whole of at most fromBound bytes' cost, lengthened
// by whole sectors while a disk holding it alone still fits, so that it
// leaves less than a sector free. Shorter than whole, so that a last part
// remains. fromBound when the disk cannot be laid out.
qint64 fillingPart(const TSplitRule &rule, const TElement &whole, qint64 fromBound)
{
    const qint64 most = (whole.Bytes - 1) / kSector * kSector;
    TElement probe;
    const auto roomWith = [&](qint64 length) {
        makePart(probe, whole, 1, 999, 0, length);
        return rule.roomLeftAlone(probe);
    };
    qint64 length = fromBound;
    qint64 room = roomWith(length);
    if (room < 0)
        return fromBound;
    // Each step takes the room measured; adding data rarely adds structure
    // (an extent's records at 4 GiB), so this settles in a step or two, and
    // a step that overshoots is taken back sector by sector.
    for (int step = 0; step < 8 && room >= kSector && length < most; ++step) {
        const qint64 longer = qMin(most, length + room / kSector * kSector);
        qint64 roomLonger = roomWith(longer);
        qint64 tried = longer;
        while (roomLonger < 0 && tried - kSector > length) {
            tried -= kSector;
            roomLonger = roomWith(tried);
        }
        if (roomLonger < 0)
            break;
        length = tried;
        room = roomLonger;
    }
    return length;
}

} // namespace

QString PartName(const QString &name, int number, int count)
{
    const int width = qMax(3, int(QString::number(count).size()));
    return name + QLatin1Char('.') + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

bool JoinSplitFiles(TElements &list)
{
    bool changed = false;
    std::vector<std::unique_ptr<TElement>> kept;
    kept.reserve(list.Items.size());
    for (auto &owned : list.Items) {
        TElement &e = *owned;
        if (!e.Part.isPart()) {
            kept.push_back(std::move(owned));
            continue;
        }
        changed = true;
        if (e.Part.Number != 1)
            continue;
        e.Items.front().SetName(e.Part.WholeName);
        e.Items.front().Bytes = e.Part.WholeBytes;
        e.Bytes = e.Part.WholeBytes;
        e.DiskNo = DiskNotPlaced;
        e.Part = {};
        kept.push_back(std::move(owned));
    }
    list.Items = std::move(kept);
    if (changed)
        list.Current = qMin(list.Current, list.Count() - 1);
    return changed;
}

int SplitLargeFiles(TElements &list, const TSplitRule &rule)
{
    if (rule.capacity <= 0)
        return 0;
    int cut = 0;
    std::vector<std::unique_ptr<TElement>> result;
    result.reserve(list.Items.size());
    for (auto &owned : list.Items) {
        TElement &whole = *owned;
        const bool tooLarge = isWholeFile(whole)
                              && (costOf(rule, whole) > rule.capacity || (rule.splitAt > 0 && whole.Bytes > rule.splitAt));
        qint64 length = tooLarge ? longestPart(rule, whole) : 0;
        if (length > 0 && rule.roomLeftAlone && rule.wholeSectors && length < whole.Bytes
            && !(rule.splitAt > 0 && rule.splitAt < length))
            length = fillingPart(rule, whole, length);
        if (tooLarge && rule.splitAt > 0 && rule.splitAt < length) {
            length = rule.splitAt;
            if (rule.wholeSectors && length >= kSector)
                length -= length % kSector;
        }
        if (length <= 0 || length >= whole.Bytes) {
            result.push_back(std::move(owned));
            continue;
        }
        ++cut;
        const int count = int((whole.Bytes + length - 1) / length);
        const TElement original = [&] {
            TElement copy;
            copy.Items = whole.Items;
            copy.Bytes = whole.Bytes;
            copy.Checked = whole.Checked;
            return copy;
        }();
        for (int n = 1; n <= count; ++n) {
            const qint64 offset = qint64(n - 1) * length;
            std::unique_ptr<TElement> part = n == 1 ? std::move(owned) : std::make_unique<TElement>();
            makePart(*part, original, n, count, offset, qMin(length, original.Bytes - offset));
            result.push_back(std::move(part));
        }
    }
    list.Items = std::move(result);
    return cut;
}
