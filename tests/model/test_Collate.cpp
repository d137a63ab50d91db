// Both collating methods on hand-worked lists: which disk every element ends
// on, and what a run leaves in the list's state and disk table.
#include "Elements.h"
#include "ListBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the size must be given: {7} is a checked element with no disk yet, so a run may place it.
// {5, false, 2} is unchecked and already on disk 2, which makes it fixed: a run leaves it there
// and must number its new disks around it. Checked elements lose whatever number is given here
// once a run begins.
struct Given {
    qint64 bytes;
    bool checked = true;
    int disk = 0;
};

// Elements named in list order (e00, e01, ...), so that equal sizes are taken
// in the order given here.
std::vector<TElement *> fill(TElements &list, qint64 capacity, const std::vector<Given> &given)
{
    list.DiskCapacity = capacity;
    std::vector<testsupport::GivenElement> elements;
    // The two structs differ in field order: here checked comes before disk, in GivenElement after
    // it.
    for (const Given &g : given)
        elements.push_back({g.bytes, g.disk, g.checked});
    return testsupport::fillList(list, elements, QStringLiteral("/data/"), QStringLiteral("e"), 2);
}

// Reads the numbers through the pointers fill() returned, so the result follows the order of the
// given rows even after a run has sorted the list. That lets the expected vectors line up with the
// input.
std::vector<int> disksOf(const std::vector<TElement *> &elements)
{
    std::vector<int> out;
    for (const TElement *e : elements)
        out.push_back(e->DiskNo);
    return out;
}

enum class Method { Standard, Fast };

// Runs without a progress callback, and the result is dropped: the tests using this helper judge a
// run by the list it leaves.
void collate(TElements &list, Method method, int maxDisks)
{
    if (method == Method::Standard)
        list.CollateStandard(maxDisks);
    else
        list.CollateFast(maxDisks);
}

struct Example {
    const char *name;
    qint64 capacity;
    // Zero or a negative number means no limit. Fixed disks count towards it: with limit 2 and a
    // fixed disk 3, one new disk is made and the remaining elements stay at 0.
    int maxDisks;
    std::vector<Given> elements; // in list order before the run
    // The standard method puts the largest element left on a disk, then tries filling the rest
    // from every later start and keeps the fullest trial, the earlier one on a tie. For 5 4 3 3 3
    // 2 on disks of 10, the 5 leaves room for 5: starting at 4 leaves 1 byte, starting at the
    // first 3 also takes the 2 and leaves none. So disk 1 gets 5 3 2 and disk 2 gets 4 3 3.
    std::vector<int> standard;  // DiskNo of each element after CollateStandard
    // The fast method makes one pass per disk and takes whatever still fits. The same 5 4 3 3 3 2
    // gives 5 4, then 3 3 3, then 2: three disks where the standard method needs two.
    std::vector<int> fast;      // ... after CollateFast
};

// Both expectations stand in one row, so rows where the methods differ show what the extra trials
// gain. Beside disk numbers, 0 means not placed, -2 larger than a disk, and -3 empty or unmeasured
// (size 0 or -1).
const std::vector<Example> &examples()
{
    static const std::vector<Example> table = {
        {"7 6 4 3 3", 10, 0, {{7}, {6}, {4}, {3}, {3}}, {1, 2, 2, 1, 3}, {1, 2, 2, 1, 3}},
        {"6 5 5: no trial beats the room", 10, 0, {{6}, {5}, {5}}, {1, 2, 2}, {1, 2, 2}},
        {"7 2 2: tie keeps the earlier start", 10, 0, {{7}, {2}, {2}}, {1, 1, 2}, {1, 1, 2}},
        {"5 4 3 3 3 2", 10, 0, {{5}, {4}, {3}, {3}, {3}, {2}}, {1, 2, 1, 2, 2, 1}, {1, 1, 2, 2, 2, 3}},
        {"6 3 2 2", 10, 0, {{6}, {3}, {2}, {2}}, {1, 2, 1, 1}, {1, 1, 2, 2}},
        {"given out of order", 10, 0, {{3}, {6}, {2}, {2}}, {2, 1, 1, 1}, {1, 1, 2, 2}},
        {"exactly a disk fits, one byte more not", 10, 0, {{10}, {11}, {3}}, {1, -2, 2}, {1, -2, 2}},
        {"all larger than a disk", 10, 0, {{11}, {12}}, {-2, -2}, {-2, -2}},
        {"empty and unmeasured", 10, 0, {{0}, {4}, {-1}}, {-3, 1, -3}, {-3, 1, -3}},
        {"fixed disk 2 is skipped", 10, 0, {{5, false, 2}, {8}, {7}, {6}}, {2, 1, 3, 4}, {2, 1, 3, 4}},
        {"fixed disks 1 and 2", 10, 0, {{1, false, 1}, {1, false, 2}, {9}, {8}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"fixed disks 1 and 3", 10, 0, {{1, false, 3}, {1, false, 1}, {9}, {8}, {7}}, {3, 1, 2, 4, 5}, {3, 1, 2, 4, 5}},
        {"limit 2 with three disks' worth", 10, 2, {{8}, {7}, {6}}, {1, 2, 0}, {1, 2, 0}},
        {"limit 1", 10, 1, {{7}, {6}, {4}, {3}, {3}}, {1, 0, 0, 1, 0}, {1, 0, 0, 1, 0}},
        {"limit 1 used up by a fixed disk", 10, 1, {{3, false, 1}, {5}, {0}}, {1, 0, -3}, {1, 0, -3}},
        {"limit counts fixed disks", 10, 2, {{5, false, 3}, {9}, {9}, {9}}, {3, 1, 0, 0}, {3, 1, 0, 0}},
        {"negative limit is none", 10, -1, {{8}, {7}, {6}}, {1, 2, 3}, {1, 2, 3}},
        {"unchecked never placed stays off", 10, 0, {{4, false, 0}, {5}}, {0, 1}, {0, 1}},
        {"checked element loses its old disk", 10, 0, {{4, true, 5}, {6}}, {1, 1}, {1, 1}},
        {"unchecked oversized mark kept", 10, 0, {{20, false, -2}, {5}}, {-2, 1}, {-2, 1}},
        {"equal sizes: 4 3 3 3 3 3 1", 10, 0, {{4}, {3}, {3}, {3}, {3}, {3}, {1}},
         {1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2, 2}},
        {"equal halves and a bit", 10, 0, {{6}, {6}, {6}, {4}, {4}, {4}},
         {1, 2, 3, 1, 2, 3}, {1, 2, 3, 1, 2, 3}},
        {"a later start fills exactly", 100, 0, {{60}, {30}, {25}, {15}},
         {1, 2, 1, 1}, {1, 1, 2, 2}},
        {"DVD sizes", 4699500000, 0, {{4000000000}, {2400000000}, {2300000000}, {700000000}, {699500000}},
         {1, 2, 3, 2, 1}, {1, 2, 3, 2, 1}},
    };
    return table;
}

// The parameter is the method, so each TEST_P of this fixture runs once for Standard and once for
// Fast.
class CollateExamples : public ::testing::TestWithParam<Method> {};

} // namespace

TEST_P(CollateExamples, WorkedLists)
{
    for (const Example &x : examples()) {
        TElements list;
        const auto elements = fill(list, x.capacity, x.elements);
        collate(list, GetParam(), x.maxDisks);
        const auto &expected = GetParam() == Method::Standard ? x.standard : x.fast;
        EXPECT_EQ(disksOf(elements), expected) << x.name;
    }
}

// Sorted by size the list reads 15 12 7 6 4 3 3 0. The 15 is unchecked and the 12 exceeds a disk,
// so 7 takes the first 3, 6 takes the 4, and the last 3 gets a disk of its own. Members follow the
// sorted order, not the given one.
TEST_P(CollateExamples, TableIsBuiltAtTheEndInRunOrder)
{
    TElements list;
    const auto e = fill(list, 10, {{3}, {7}, {15, false, 0}, {12}, {0}, {4}, {6}, {3}});
    collate(list, GetParam(), 0);
    // Largest first: 7, 6, 4, 3, 3 (names keep e00 before e07).
    EXPECT_EQ(list.SortMode, smSizeDesc);
    ASSERT_EQ(list.UsedDiskCount, 3);
    EXPECT_EQ(list.GetDisk(0)->Members, (std::vector<TElement *>{e[1], e[0]}));
    EXPECT_EQ(list.GetDisk(1)->Members, (std::vector<TElement *>{e[6], e[5]}));
    EXPECT_EQ(list.GetDisk(2)->Members, (std::vector<TElement *>{e[7]}));
    EXPECT_EQ(list.GetDisk(0)->UsedBytes, 10);
    EXPECT_EQ(list.GetDisk(0)->Fill, 1.0f);
    EXPECT_EQ(list.GetOversized()->Members, (std::vector<TElement *>{e[3]}));
    // The front entry holds what was not placed, here the unchecked 15. The empty element has an
    // entry behind the used disks.
    EXPECT_EQ(list.Disks[0].Members, (std::vector<TElement *>{e[2]}));
    EXPECT_EQ(list.Disks[3].Members, (std::vector<TElement *>{e[4]}));
    // The total covers all elements, the unchecked 15 and the oversized 12 included:
    // 3+7+15+12+0+4+6+3.
    EXPECT_EQ(list.TotalBytes, 50);
    EXPECT_TRUE(list.Distributable);
    EXPECT_FALSE(list.Stale);
}

// The cases stop a run at different points. Without a checked element of positive size, or with
// the limit already reached by fixed disks, it ends before sorting, so SortMode stays smNone. With
// only oversized elements it has sorted and marked them, but Stale stays set because no disk was
// begun.
TEST_P(CollateExamples, StaleClearsOnlyWhenDistributionBegins)
{
    struct Case {
        const char *name;
        std::vector<Given> elements;
        int maxDisks;
        bool stale;
        bool distributable;
        int usedDisks;
        quint8 sortMode;
    };
    const Case cases[] = {
        {"distributes", {{4}, {5}}, 0, false, true, 1, smSizeDesc},
        {"all oversized", {{11}, {12}}, 0, true, true, 0, smSizeDesc},
        {"nothing of positive size", {{0}, {-1}, {7, false, 0}}, 0, true, false, 0, smNone},
        {"fixed disks at the limit", {{3, false, 1}, {5}}, 1, true, true, 1, smNone},
    };
    for (const Case &c : cases) {
        TElements list;
        fill(list, 10, c.elements);
        ASSERT_TRUE(list.Stale);
        collate(list, GetParam(), c.maxDisks);
        EXPECT_EQ(list.Stale, c.stale) << c.name;
        EXPECT_EQ(list.Distributable, c.distributable) << c.name;
        EXPECT_EQ(list.UsedDiskCount, c.usedDisks) << c.name;
        EXPECT_EQ(list.SortMode, c.sortMode) << c.name;
    }
}

TEST_P(CollateExamples, EmptyListIsLeftAlone)
{
    TElements list;
    list.DiskCapacity = 10;
    // Set by hand to a value that recalculating an empty list would not give, so that a run which
    // went on past the empty check would show.
    list.Distributable = true;
    collate(list, GetParam(), 0);
    EXPECT_TRUE(list.Disks.empty());
    EXPECT_TRUE(list.Distributable);
    EXPECT_TRUE(list.Stale);
}

TEST_P(CollateExamples, ARunAfterARunGivesTheSameDisks)
{
    TElements list;
    const auto e = fill(list, 10, {{5}, {4}, {3}, {3}, {3}, {2}, {9, false, 2}});
    collate(list, GetParam(), 0);
    const auto once = disksOf(e);
    // Puts the list in another order between the runs; the second must sort again and drop the old
    // numbers of the checked elements to reach the same result. The 9 fixed on disk 2 stays
    // throughout.
    list.Sort(smDiskAsc);
    collate(list, GetParam(), 0);
    EXPECT_EQ(disksOf(e), once);
}

INSTANTIATE_TEST_SUITE_P(Methods, CollateExamples, ::testing::Values(Method::Standard, Method::Fast),
                         [](const auto &info) {
                             return std::string(info.param == Method::Standard ? "Standard" : "Fast");
                         });

namespace {

enum class AnyMethod { Standard, Fast, Ordered };

// Passes on the method's own result: true for a run that ended by itself, also at the limit, and
// false for one the progress callback cancelled. Without a callback nothing can cancel it.
bool run(TElements &list, AnyMethod method, int maxDisks, const CollateProgress &progress = {})
{
    switch (method) {
    case AnyMethod::Standard:
        return list.CollateStandard(maxDisks, progress);
    case AnyMethod::Fast:
        return list.CollateFast(maxDisks, progress);
    case AnyMethod::Ordered:
        return list.CollateOrdered(maxDisks, progress);
    }
    return false;
}

// The state a cancelled run has to restore. The order is kept as element pointers, so == only
// makes sense between snapshots of the same list; for two lists compare disks alone.
struct Snapshot {
    std::vector<TElement *> order;
    std::vector<int> disks; // in list order
    quint8 sortMode;
    bool stale;
    bool distributable;

    explicit Snapshot(const TElements &list)
        : sortMode(list.SortMode), stale(list.Stale), distributable(list.Distributable)
    {
        for (int i = 0; i < list.Count(); ++i) {
            order.push_back(list.GetElement(i));
            disks.push_back(list.GetElement(i)->DiskNo);
        }
    }
    bool operator==(const Snapshot &) const = default;
};

// A list left by an earlier run: old numbers on checked elements, a fixed
// disk 2, an unchecked element never placed, an oversized and an empty one.
std::vector<Given> earlierRun()
{
    return {{3, true, 1}, {7, true, 1}, {5, false, 2}, {6, true, 3}, {4, true, 3},
            {12, true, -2}, {0, true, -3}, {3, true, 4}, {2, false, 0}};
}

class CollateRuns : public ::testing::TestWithParam<AnyMethod> {};

} // namespace

TEST_P(CollateRuns, ProgressHearsOfEveryDiskAndChangesNothing)
{
    TElements quiet;
    const auto q = fill(quiet, 10, earlierRun());
    ASSERT_TRUE(run(quiet, GetParam(), 0));

    TElements heard;
    const auto h = fill(heard, 10, earlierRun());
    std::vector<std::pair<int, qint64>> calls;
    // The first argument counts the disks made by this run, not their numbers: disks 1, 3 and 4
    // arrive as 1, 2 and 3. The second is the bytes still to place: 23 less 10, 10 and 3.
    ASSERT_TRUE(run(heard, GetParam(), 0, [&](int made, qint64 left) {
        calls.emplace_back(made, left);
        return true;
    }));
    EXPECT_EQ(disksOf(h), disksOf(q));
    EXPECT_EQ(Snapshot(heard).disks, Snapshot(quiet).disks);
    // 23 bytes to place on disks 1, 3, 4 (2 is fixed).
    // Every method fills 7 3 | 6 4 | 3 (in some order within a disk).
    const std::vector<std::pair<int, qint64>> expected{{1, 13}, {2, 3}, {3, 0}};
    EXPECT_EQ(calls, expected);
}

TEST_P(CollateRuns, CancelLeavesTheListAsItWas)
{
    // The run makes three disks, so this cancels after the first, in the middle and at the last,
    // when every element already has its place.
    for (int cancelAt = 1; cancelAt <= 3; ++cancelAt) {
        TElements list;
        fill(list, 10, earlierRun());
        // These three values are set so that a run's own changes to them would be noticed if a
        // cancel did not put them back.
        list.Stale = true;
        list.Distributable = true;
        list.SortMode = smNameAsc;
        const Snapshot before(list);
        int calls = 0;
        EXPECT_FALSE(run(list, GetParam(), 0, [&](int made, qint64) {
            ++calls;
            // Refuses at disk number cancelAt of the run; the call count below then shows that
            // nothing was asked after the refusal.
            return made < cancelAt;
        }));
        EXPECT_EQ(calls, cancelAt);
        EXPECT_TRUE(Snapshot(list) == before) << "cancelled at disk " << cancelAt;
        // The table is rebuilt from the numbers as they were: disks 1 to 4.
        ASSERT_EQ(list.UsedDiskCount, 4) << cancelAt;
        EXPECT_EQ(list.GetDisk(0)->UsedBytes, 10);
        EXPECT_EQ(list.GetOversized()->Members.size(), 1u);

        // A later run is not disturbed by the cancelled one.
        TElements fresh;
        fill(fresh, 10, earlierRun());
        run(fresh, GetParam(), 0);
        run(list, GetParam(), 0);
        // Only the numbers are compared, since the two lists hold different elements.
        EXPECT_EQ(Snapshot(list).disks, Snapshot(fresh).disks) << cancelAt;
    }
}

TEST_P(CollateRuns, LimitEndsTheRunWithoutCancelling)
{
    TElements list;
    fill(list, 10, earlierRun());
    int calls = 0;
    // The callback always agrees, so only the limit can end this run.
    EXPECT_TRUE(run(list, GetParam(), 3, [&](int, qint64) { return ++calls > 0; }));
    EXPECT_EQ(calls, 2); // disks 1 and 3 beside the fixed 2
    EXPECT_EQ(list.UsedDiskCount, 3);
    EXPECT_FALSE(list.Stale);
}

INSTANTIATE_TEST_SUITE_P(Methods, CollateRuns,
                         ::testing::Values(AnyMethod::Standard, AnyMethod::Fast, AnyMethod::Ordered),
                         [](const auto &info) {
                             return std::string(info.param == AnyMethod::Standard ? "Standard"
                                                : info.param == AnyMethod::Fast   ? "Fast"
                                                                                  : "Ordered");
                         });

// The ordered method never goes back to an earlier disk. With 6 5 4 the 5 opens disk 2 and the 4
// joins it, though it would have fitted beside the 6. With limit 2, the third 6 of 6 6 6 1 ends
// the run, so the 1 stays at 0 even though disk 2 has room.
TEST(CollateOrdered, WorkedLists)
{
    struct Case {
        const char *name;
        int maxDisks;
        std::vector<Given> elements;
        std::vector<int> disks;
    };
    const Case cases[] = {
        {"a new disk when the next does not fit", 0, {{3}, {8}, {2}, {5}, {5}, {1}}, {1, 2, 2, 3, 3, 4}},
        {"no gap filled from further on", 0, {{6}, {5}, {4}}, {1, 2, 2}},
        {"exactly full", 0, {{4}, {6}, {10}, {1}}, {1, 1, 2, 3}},
        {"oversized passed over, disk goes on", 0, {{4}, {11}, {5}}, {1, -2, 1}},
        {"empty and unmeasured passed over", 0, {{4}, {0}, {-1}, {6}}, {1, -3, -3, 1}},
        {"fixed disks skipped", 0, {{1, false, 1}, {1, false, 3}, {9}, {9}, {9}}, {1, 3, 2, 4, 5}},
        {"unchecked elements take no room", 0, {{5}, {9, false, 0}, {5}}, {1, 0, 1}},
        {"limit 2", 2, {{6}, {6}, {6}, {1}}, {1, 2, 0, 0}},
        {"limit counts fixed disks", 2, {{1, false, 1}, {6}, {6}}, {1, 2, 0}},
        {"all oversized", 0, {{11}, {20}}, {-2, -2}},
    };
    for (const Case &c : cases) {
        TElements list;
        const auto e = fill(list, 10, c.elements);
        EXPECT_TRUE(list.CollateOrdered(c.maxDisks));
        EXPECT_EQ(disksOf(e), c.disks) << c.name;
        // The list keeps its order.
        for (int i = 0; i < int(e.size()); ++i)
            EXPECT_EQ(list.GetElement(i), e[size_t(i)]) << c.name;
        // A fresh list starts at smNone, and this method must not sort it.
        EXPECT_EQ(list.SortMode, smNone) << c.name;
    }
}
