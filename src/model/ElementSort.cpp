// TElements::Sort: the order of the list's exchange sort, computed fast.
//
// Every element gets a rank under the mode's rule (equal rank = the rule sees
// no difference, so the exchange sort would not swap them); ExchangeOrder then
// gives the exact arrangement the exchange sort would produce, ties included.
#include "Elements.h"

#include "CompareNoCase.h"
#include "ExchangeOrder.h"

#include <algorithm>
#include <numeric>

namespace {

struct SortKey {
    qint64 primary = 0; // Bytes or DiskNo
    QByteArray name;    // collation key of GetFullName
};

// -1 when x must come before y, 1 when after, 0 when the mode sees them as equal.
int compareKeys(const SortKey &x, const SortKey &y, int mode)
{
    if (mode != smNameAsc && mode != smNameDesc && x.primary != y.primary) {
        const bool descending = mode == smSizeDesc || mode == smDiskDesc;
        return (x.primary < y.primary) != descending ? -1 : 1;
    }
    const int byName = x.name.compare(y.name);
    const int sign = byName < 0 ? -1 : (byName > 0 ? 1 : 0);
    return mode == smNameDesc ? -sign : sign;
}

qint64 primaryOf(const TElement &element, int mode)
{
    switch (mode) {
    case smSizeDesc:
    case smSizeAsc: return element.Bytes;
    case smDiskAsc:
    case smDiskDesc: return element.DiskNo;
    default: return 0;
    }
}

} // namespace

void TElements::Sort(int mode)
{
    if (Items.empty() || mode < smNameAsc || mode > smDiskDesc)
        return;
    const int n = Count();
    std::vector<SortKey> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[size_t(i)].primary = primaryOf(*Items[size_t(i)], mode);
    // Names decide only between elements the mode's number does not tell
    // apart, so collation keys (the costly part) are built for those alone.
    if (mode == smNameAsc || mode == smNameDesc) {
        for (int i = 0; i < n; ++i)
            keys[size_t(i)].name = CollationKey(Items[size_t(i)]->GetFullName());
    } else {
        std::vector<int> byPrimary(static_cast<size_t>(n));
        std::iota(byPrimary.begin(), byPrimary.end(), 0);
        std::sort(byPrimary.begin(), byPrimary.end(),
                  [&](int x, int y) { return keys[size_t(x)].primary < keys[size_t(y)].primary; });
        for (int k = 0; k < n;) {
            int end = k + 1;
            while (end < n && keys[size_t(byPrimary[size_t(end)])].primary == keys[size_t(byPrimary[size_t(k)])].primary)
                ++end;
            if (end - k > 1)
                for (int j = k; j < end; ++j) {
                    const int i = byPrimary[size_t(j)];
                    keys[size_t(i)].name = CollationKey(Items[size_t(i)]->GetFullName());
                }
            k = end;
        }
    }

    std::vector<int> byKey(static_cast<size_t>(n));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int x, int y) {
        return compareKeys(keys[size_t(x)], keys[size_t(y)], mode) < 0;
    });
    std::vector<int> rank(static_cast<size_t>(n));
    for (int r = 0, k = 0; k < n; ++k) {
        if (k > 0 && compareKeys(keys[size_t(byKey[size_t(k - 1)])], keys[size_t(byKey[size_t(k)])], mode) != 0)
            ++r;
        rank[size_t(byKey[size_t(k)])] = r;
    }

    const std::vector<int> order = exchangeSortOrder(rank);
    std::vector<std::unique_ptr<TElement>> sorted;
    sorted.reserve(size_t(n));
    for (int from : order)
        sorted.push_back(std::move(Items[size_t(from)]));
    Items = std::move(sorted);
    SortMode = quint8(mode);
}
