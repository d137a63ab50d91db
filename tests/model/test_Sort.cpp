// TElements::Sort: the exact arrangement of the list's exchange sort, checked
// against a plain transcription of that sort.
#include "PrintQString.h"
#include "CompareNoCase.h"
#include "Elements.h"
#include "ExchangeOrder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The rule of each mode: does the element at q come before the one at p?
bool comesFirst(const TElement &q, const TElement &p, int mode)
{
    // A negative value means q's name comes before p's. The size and disk modes fall back on
    // ascending names for equal keys, even when the key itself descends. The comparisons are
    // strict, so fully equal elements are never exchanged with each other directly.
    const int byName = CompareNoCase(q.GetFullName(), p.GetFullName());
    switch (mode) {
    case smNameAsc: return byName < 0;
    case smNameDesc: return byName > 0;
    case smSizeDesc: return q.Bytes > p.Bytes || (q.Bytes == p.Bytes && byName < 0);
    case smSizeAsc: return q.Bytes < p.Bytes || (q.Bytes == p.Bytes && byName < 0);
    case smDiskAsc: return q.DiskNo < p.DiskNo || (q.DiskNo == p.DiskNo && byName < 0);
    case smDiskDesc: return q.DiskNo > p.DiskNo || (q.DiskNo == p.DiskNo && byName < 0);
    }
    // A mode without a case claims no order, so the sort below makes no exchange for it.
    return false;
}

// The exchange sort written out as it is specified.
std::vector<TElement *> exchangeSorted(std::vector<TElement *> items, int mode)
{
    // Writing p + 1 < n keeps the empty list out of the loop; n - 1 would wrap around for an
    // unsigned zero.
    const size_t n = items.size();
    for (size_t p = 0; p + 1 < n; ++p)
        for (size_t q = n - 1; q > p; --q)
            if (comesFirst(*items[q], *items[p], mode))
                std::swap(items[p], items[q]);
    return items;
}

// The same over ranks: where each position's entry ends up.
std::vector<int> exchangeSortedPositions(const std::vector<int> &rank)
{
    const int n = int(rank.size());
    std::vector<int> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items[size_t(i)] = i;
    // Equal ranks need not keep their order. For ranks {2, 2, 1}, the first pass exchanges places
    // 0 and 2, giving positions {2, 1, 0}, and nothing moves after that. A stable sort would give
    // {2, 0, 1}, so it cannot stand in for this one.
    for (int p = 0; p + 1 < n; ++p)
        for (int q = n - 1; q > p; --q)
            if (rank[size_t(items[size_t(q)])] < rank[size_t(items[size_t(p)])])
                std::swap(items[size_t(p)], items[size_t(q)]);
    return items;
}

// The pointers identify the elements themselves, so elements with equal names and keys can still
// be told apart. The list keeps ownership, and the pointers are valid only as long as it holds the
// elements.
std::vector<TElement *> order(const TElements &list)
{
    std::vector<TElement *> out;
    for (const auto &element : list.Items)
        out.push_back(element.get());
    return out;
}

// Grows the list by one and fills the new last element. Each path's name is the part after the
// last slash. An element with several paths gets a full name joined from those names, such as
// "one, two".
void addElement(TElements &list, std::vector<QString> paths, qint64 bytes = -1, int diskNo = 0)
{
    list.SetCount(list.Count() + 1);
    TElement &element = *list.Items.back();
    for (const QString &path : paths)
        element.Items.push_back(TItem{path, path.mid(path.lastIndexOf(u'/') + 1), -1, 0x80});
    element.Bytes = bytes;
    element.DiskNo = diskNo;
}

std::vector<QString> fullNames(const TElements &list)
{
    std::vector<QString> out;
    for (const auto &element : list.Items)
        out.push_back(element->GetFullName());
    return out;
}

} // namespace

TEST(Sort, ModesOrderAsStated)
{
    struct Case {
        int mode;
        std::vector<QString> expected;
    };
    // name, bytes, disk
    const Case cases[] = {
        {smNameAsc, {"/a", "/B", "/c", "/d", "one, two"}},
        {smNameDesc, {"one, two", "/d", "/c", "/B", "/a"}},
        {smSizeDesc, {"/d", "/a", "/B", "one, two", "/c"}},
        {smSizeAsc, {"/c", "one, two", "/a", "/B", "/d"}},
        {smDiskAsc, {"/B", "/d", "one, two", "/a", "/c"}},
        {smDiskDesc, {"/a", "/c", "one, two", "/d", "/B"}},
    };
    for (const Case &c : cases) {
        TElements list;
        // The sizes and disks contain ties on purpose. /a and /B both have size 3, so /a comes
        // first in both size modes; /a and /c share disk 1 and keep that order in both disk modes.
        addElement(list, {QStringLiteral("/c")}, -1, 1);
        addElement(list, {QStringLiteral("/B")}, 3, -3);
        addElement(list, {QStringLiteral("/x/one"), QStringLiteral("/y/two")}, 0, 0);
        addElement(list, {QStringLiteral("/a")}, 3, 1);
        addElement(list, {QStringLiteral("/d")}, 5, -2);
        // Set beforehand so that the check below notices if Sort clears the flag.
        list.Stale = true;
        list.Sort(c.mode);
        EXPECT_EQ(fullNames(list), c.expected) << c.mode;
        EXPECT_EQ(list.SortMode, c.mode);
        EXPECT_TRUE(list.Stale);
    }
}

TEST(Sort, NothingHappensForModeZeroOrAnEmptyList)
{
    TElements list;
    // With no elements the mode is not even recorded: SortMode keeps its initial 0.
    list.Sort(smNameAsc);
    EXPECT_EQ(list.SortMode, 0);
    addElement(list, {QStringLiteral("/b")});
    addElement(list, {QStringLiteral("/a")});
    // Assigned directly, without sorting, so that a call which wrongly records its mode would show
    // up as a changed value.
    list.SortMode = smSizeDesc;
    list.Sort(0);
    EXPECT_EQ(fullNames(list), (std::vector<QString>{"/b", "/a"}));
    EXPECT_EQ(list.SortMode, smSizeDesc);
    list.Sort(7);
    EXPECT_EQ(fullNames(list), (std::vector<QString>{"/b", "/a"}));
    EXPECT_EQ(list.SortMode, smSizeDesc);
}

TEST(Sort, EqualKeysEndUpWhereTheExchangeSortPutsThem)
{
    // Names that differ only in case, equal sizes and disks: ties everywhere.
    const QString pool[] = {"/d/a", "/d/A", "/D/a", "/d/b", "/d/B", "/d/é", "/d/É", "/d/e", "/d/ä", "/d/a "};
    // The fixed seed lets a failing round be repeated by running the same build again.
    std::mt19937 random(20240601);
    // This loop relies on the six modes having consecutive values from smNameAsc to smDiskDesc.
    for (int mode = smNameAsc; mode <= smDiskDesc; ++mode) {
        for (int round = 0; round < 400; ++round) {
            TElements list;
            const int n = 1 + int(random() % 40);
            for (int i = 0; i < n; ++i) {
                std::vector<QString> paths{pool[random() % std::size(pool)]};
                if (random() % 6 == 0)
                    paths.push_back(pool[random() % std::size(pool)]);
                const qint64 sizes[] = {-1, 0, 3, 5, 5, 1LL << 40};
                const int disks[] = {-3, -2, 0, 1, 1, 2};
                addElement(list, paths, sizes[random() % 6], disks[random() % 6]);
            }
            // The expected order has to be computed before Sort runs, because where ties end up
            // depends on the arrangement at the start.
            const auto expected = exchangeSorted(order(list), mode);
            list.Sort(mode);
            ASSERT_EQ(order(list), expected) << "mode " << mode << " round " << round;
        }
    }
}

TEST(Sort, ExchangeOrderMatchesTheExchangeSortOnRanks)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 119, so empty and single-entry sequences are included. The number
        // of distinct ranks is drawn from 1 to n + 1, from all equal to mostly different; the
        // added 1 also prevents a division by zero when n is 0.
        const int n = int(random() % 120);
        const int classes = 1 + int(random() % (1 + n));
        std::vector<int> rank(static_cast<size_t>(n));
        for (int &r : rank)
            r = int(random() % unsigned(classes));
        const std::vector<int> expected = exchangeSortedPositions(rank);
        ASSERT_EQ(exchangeSortOrder(rank), expected) << "round " << round;
    }
}

TEST(Sort, ExchangeOrderOnLongSequences)
{
    std::mt19937 random(11);
    // Two classes give ties of about 1500 entries each, while 3000 classes leave few ties. The
    // reference sort makes about 4.5 million comparisons for each of these sequences.
    for (const int classes : {2, 30, 700, 3000}) {
        const int n = 3000;
        std::vector<int> rank(static_cast<size_t>(n));
        for (int &r : rank)
            r = int(random() % unsigned(classes));
        const std::vector<int> expected = exchangeSortedPositions(rank);
        EXPECT_EQ(exchangeSortOrder(rank), expected) << classes;
    }
}

namespace {

enum class Arrangement { NameOrder, Reversed, Shuffled, SortedThenShuffledTail, SortedWithFarSwaps };

// Elements in the given arrangement of their names.
std::vector<TElement *> arranged(TElements &list, Arrangement how, std::mt19937 &random)
{
    std::vector<TElement *> items = order(list);
    // Sorts only the pointers; the list itself stays as it is until rearrange applies the result.
    std::stable_sort(items.begin(), items.end(), [](const TElement *a, const TElement *b) {
        return CompareNoCase(a->GetFullName(), b->GetFullName()) < 0;
    });
    const size_t n = items.size();
    switch (how) {
    case Arrangement::NameOrder: break;
    case Arrangement::Reversed: std::reverse(items.begin(), items.end()); break;
    case Arrangement::Shuffled: std::shuffle(items.begin(), items.end(), random); break;
    // The first three quarters stay in name order: of 300 elements, the first 225 are untouched.
    case Arrangement::SortedThenShuffledTail: std::shuffle(items.begin() + long(n * 3 / 4), items.end(), random); break;
    case Arrangement::SortedWithFarSwaps:
        // The remainder needs a list that is not empty. Both picks may hit the same place, which
        // makes that swap a no-op.
        for (int k = 0; k < 4; ++k)
            std::swap(items[random() % n], items[random() % n]);
        break;
    }
    return items;
}

// The wanted order must name each element of the list once. An element left out would be destroyed
// when the old vector is replaced at the end. Ownership moves over one element at a time, and an
// emptied pointer no longer matches later searches.
void rearrange(TElements &list, const std::vector<TElement *> &wanted)
{
    std::vector<std::unique_ptr<TElement>> out;
    for (TElement *element : wanted)
        for (auto &owned : list.Items)
            if (owned.get() == element)
                out.push_back(std::move(owned));
    list.Items = std::move(out);
}

} // namespace

// Large lists with large groups of equal sizes and disks, in the arrangements
// that take the different ways through the sort: names already in order,
// nearly in order, and far from it; equal names (case only) or all distinct.
TEST(Sort, LargeGroupsInEveryArrangement)
{
    const QString folders[] = {"/d/", "/D/", "/e/"};
    const QString stems[] = {"alpha", "Alpha", "beta", "BETA", "é", "É", "e", "zulu"};
    std::mt19937 random(424242);
    for (const bool distinctNames : {false, true}) {
        for (const Arrangement how : {Arrangement::NameOrder, Arrangement::Reversed, Arrangement::Shuffled,
                                      Arrangement::SortedThenShuffledTail, Arrangement::SortedWithFarSwaps}) {
            for (int mode = smNameAsc; mode <= smDiskDesc; ++mode) {
                TElements list;
                for (int i = 0; i < 300; ++i) {
                    QString name = folders[random() % 3] + stems[random() % std::size(stems)];
                    // Three folders and eight stems give only 24 combinations for 300 elements, so
                    // names repeat. Appending the index makes every name distinct, even when case
                    // is ignored.
                    if (distinctNames)
                        name += QString::number(i);
                    std::vector<QString> paths{name};
                    if (random() % 20 == 0)
                        paths.push_back(folders[0] + stems[random() % std::size(stems)]);
                    // Three sizes and three disk numbers put about 100 elements in each group, so
                    // the order within a group rests on names and on the exchange sort's handling
                    // of ties.
                    addElement(list, paths, qint64(random() % 3), int(random() % 3) - 1);
                }
                // The list is put into its arrangement first, so the reference sort and Sort start
                // from the same order.
                rearrange(list, arranged(list, how, random));
                const auto expected = exchangeSorted(order(list), mode);
                list.Sort(mode);
                ASSERT_EQ(order(list), expected)
                    << "mode " << mode << " arrangement " << int(how) << " distinct " << distinctNames;
                EXPECT_EQ(list.SortMode, mode);
            }
        }
    }
}

TEST(Sort, AppendedCollationKeysEqualSingleKeys)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("/home/user/a.txt"),
        QStringLiteral("/HOME/User/A.TXT"),
        QStringLiteral("Ärger, é, ß"),
        QString(300, QChar(0x4E2D)), // a key longer than a first guess from the length
        QStringLiteral("one, two"),
    };
    // The pool is never cleared between texts. Comparing it with the joined single keys shows that
    // each call appends exactly one key and leaves the earlier ones intact.
    QByteArray pool;
    QByteArray expected;
    for (const QString &text : texts) {
        AppendCollationKey(text, pool);
        expected += CollationKey(text);
        EXPECT_EQ(pool, expected) << text.toStdString();
    }
    // Makes sure the long text really exercises growth: for 300 characters the key must exceed 616
    // bytes.
    EXPECT_GT(CollationKey(texts[4]).size(), 2 * texts[4].size() + 16);
    // These two paths differ only in case, so their keys must be identical.
    EXPECT_EQ(CollationKey(texts[1]), CollationKey(texts[2]));
}
