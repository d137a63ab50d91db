// TElements::Sort: the order of the list's exchange sort, computed fast.
//
// Every element gets a rank under the mode's rule (equal rank = the rule sees
// no difference, so the exchange sort would not swap them); ExchangeOrder then
// gives the exact arrangement the exchange sort would produce, ties included.
//
// Ranks come from the mode's number first (by size: Bytes, then SizeTie);
// names decide only inside a group of equal numbers (in the name modes the
// whole list is one group). Names are compared with the collator itself while a group turns out to be in name
// order or close to it, which is the usual case: a group of equal sizes taken
// from a list sorted by name, a list sorted again, or a small group. A group
// far from name order switches to collation keys, one costly key per element
// instead of many comparisons. Both ways give the order of CompareNoCase.
#include "Elements.h"

#include "CompareNoCase.h"
#include "ExchangeOrder.h"

#include <algorithm>
#include <string_view>

namespace {

using ElementVector = std::vector<std::unique_ptr<TElement>>;

struct Named {
    int index = 0; // position in the list
    QString name;  // GetFullName
};

// Sorts the group by name, ascending, inserting one element after another.
// sameAsPrevious[k] tells whether the name at k equals the one at k-1.
// Returns false, leaving the group in some order, once the comparisons run
// clearly ahead of one per element: the group is then far from name order.
bool insertByName(std::vector<Named> &group, std::vector<char> &sameAsPrevious)
{
    const size_t n = group.size();
    sameAsPrevious.assign(n, 0);
    // In half comparisons: one and a half per element, plus some to start with.
    size_t budget = 16;
    for (size_t m = 1; m < n; ++m) {
        budget += 3;
        Named moving = std::move(group[m]);
        size_t j = m;
        int order = 1;
        while (j > 0) {
            if (budget < 2) {
                group[j] = std::move(moving);
                return false;
            }
            budget -= 2;
            order = CompareNoCase(moving.name, group[j - 1].name);
            if (order >= 0)
                break;
            group[j] = std::move(group[j - 1]);
            sameAsPrevious[j] = sameAsPrevious[j - 1];
            --j;
        }
        // The element after it keeps its flag, which is false: it sorts
        // strictly after `moving`, which sorts at or after the one before.
        group[j] = std::move(moving);
        sameAsPrevious[j] = j > 0 && order == 0;
    }
    return true;
}

// The same result as insertByName, through collation keys.
void sortByKeys(std::vector<Named> &group, std::vector<char> &sameAsPrevious)
{
    const size_t n = group.size();
    QByteArray pool;
    pool.reserve(qsizetype(n) * 64);
    std::vector<qsizetype> start(n + 1);
    for (size_t k = 0; k < n; ++k) {
        start[k] = pool.size();
        AppendCollationKey(group[k].name, pool);
    }
    start[n] = pool.size();
    // Bytes compare unsigned, as the keys require.
    const auto key = [&](size_t k) {
        return std::string_view(pool.constData() + start[k], size_t(start[k + 1] - start[k]));
    };

    std::vector<int> byKey(n);
    for (size_t k = 0; k < n; ++k)
        byKey[k] = int(k);
    std::sort(byKey.begin(), byKey.end(), [&](int x, int y) { return key(size_t(x)) < key(size_t(y)); });
    std::vector<Named> sorted(n);
    sameAsPrevious.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        sorted[k] = std::move(group[size_t(byKey[k])]);
        sameAsPrevious[k] = k > 0 && key(size_t(byKey[k])) == key(size_t(byKey[k - 1]));
    }
    group = std::move(sorted);
}

class Ranker {
public:
    Ranker(const ElementVector &items, std::vector<int> &rank)
        : m_items(items), m_rank(rank)
    {
    }

    // Gives the elements at the list positions indices[0..count) the ranks
    // from `first` on, by name (descending when asked), equal names sharing
    // one rank. Returns the rank after the last one given.
    int rankByName(const int *indices, size_t count, int first, bool descending)
    {
        m_group.clear();
        for (size_t k = 0; k < count; ++k)
            m_group.push_back({indices[k], m_items[size_t(indices[k])]->GetFullName()});
        if (!insertByName(m_group, m_sameAsPrevious))
            sortByKeys(m_group, m_sameAsPrevious);
        int classes = 0;
        for (size_t k = 0; k < count; ++k)
            classes += m_sameAsPrevious[k] ? 0 : 1;
        int cls = -1;
        for (size_t k = 0; k < count; ++k) {
            cls += m_sameAsPrevious[k] ? 0 : 1;
            m_rank[size_t(m_group[k].index)] = first + (descending ? classes - 1 - cls : cls);
        }
        m_group.clear();
        return first + classes;
    }

private:
    const ElementVector &m_items;
    std::vector<int> &m_rank;
    std::vector<Named> m_group;
    std::vector<char> m_sameAsPrevious;
};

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

// The rank of every element under the mode's rule (smaller comes first).
// Returns the number of distinct ranks.
int rankElements(const ElementVector &items, int mode, std::vector<int> &rank)
{
    const int n = int(items.size());
    rank.assign(static_cast<size_t>(n), 0);
    Ranker ranker(items, rank);
    if (mode == smNameAsc || mode == smNameDesc) {
        std::vector<int> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            all[size_t(i)] = i;
        return ranker.rankByName(all.data(), all.size(), 0, mode == smNameDesc);
    }

    const bool descending = mode == smSizeDesc || mode == smDiskDesc;
    const bool bySize = mode == smSizeDesc || mode == smSizeAsc;
    struct Keyed {
        qint64 number;
        qint64 tie;
        int index;
        bool operator<(const Keyed &o) const
        {
            return number != o.number ? number < o.number : tie != o.tie ? tie < o.tie : index < o.index;
        }
        bool sameKey(const Keyed &o) const { return number == o.number && tie == o.tie; }
    };
    std::vector<Keyed> byNumber(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TElement &e = *items[size_t(i)];
        const qint64 number = primaryOf(e, mode);
        const qint64 tie = bySize ? e.SizeTie : 0;
        // The complement reverses the order and, unlike negation, cannot overflow.
        byNumber[size_t(i)] = {descending ? ~number : number, descending ? ~tie : tie, i};
    }
    // Equal keys stay in list order, so a group taken from a list in name
    // order is in name order too.
    std::sort(byNumber.begin(), byNumber.end());
    std::vector<int> indices;
    int next = 0;
    for (int k = 0; k < n;) {
        int end = k + 1;
        while (end < n && byNumber[size_t(end)].sameKey(byNumber[size_t(k)]))
            ++end;
        if (end - k == 1) {
            rank[size_t(byNumber[size_t(k)].index)] = next++;
        } else {
            indices.clear();
            for (int j = k; j < end; ++j)
                indices.push_back(byNumber[size_t(j)].index);
            next = ranker.rankByName(indices.data(), indices.size(), next, false);
        }
        k = end;
    }
    return next;
}

} // namespace

void TElements::Sort(int mode)
{
    if (Items.empty() || mode < smNameAsc || mode > smDiskDesc)
        return;
    const int n = Count();
    std::vector<int> rank;
    const int distinct = rankElements(Items, mode, rank);

    std::vector<int> order;
    if (distinct == n) {
        // Without ties the exchange sort leaves every element at its rank.
        order.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            order[size_t(rank[size_t(i)])] = i;
    } else {
        order = exchangeSortOrder(rank);
    }
    std::vector<std::unique_ptr<TElement>> sorted;
    sorted.reserve(size_t(n));
    for (int from : order)
        sorted.push_back(std::move(Items[size_t(from)]));
    Items = std::move(sorted);
    SortMode = quint8(mode);
}
