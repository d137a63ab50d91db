// The disk table derived from the elements' disk numbers, and the clearing of
// disk numbers.
#include "Elements.h"
#include "ListBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Given = testsupport::GivenElement;

// Elements with the given sizes and disk numbers; no files behind them.
std::vector<TElement *> fill(TElements &list, const std::vector<Given> &given)
{
    return testsupport::fillList(list, given);
}

std::vector<int> numbers(const TElements &list)
{
    std::vector<int> out;
    for (const TDisk &d : list.Disks)
        out.push_back(d.Number);
    return out;
}

} // namespace

TEST(DiskTable, BucketsThenDisksByNumberInListOrder)
{
    TElements list;
    list.DiskCapacity = 100;
    const auto e = fill(list, {{10, 2}, {20, 1}, {30, 2}, {40, 0}, {0, -3}});
    list.CalcDisks();

    ASSERT_EQ(list.Disks.size(), 6u);
    EXPECT_EQ(numbers(list), (std::vector<int>{0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(list.UsedDiskCount, 2);
    EXPECT_EQ(list.TotalBytes, 100);

    EXPECT_EQ(list.Disks[0].Members, (std::vector<TElement *>{e[3]}));
    EXPECT_EQ(list.Disks[0].UsedBytes, 40);
    EXPECT_TRUE(list.Disks[1].Members.empty());
    EXPECT_TRUE(list.Disks[2].Members.empty());
    EXPECT_EQ(list.Disks[3].Members, (std::vector<TElement *>{e[4]}));

    ASSERT_NE(list.GetDisk(0), nullptr);
    EXPECT_EQ(list.GetDisk(0)->Number, 1);
    EXPECT_EQ(list.GetDisk(0)->Members, (std::vector<TElement *>{e[1]}));
    EXPECT_EQ(list.GetDisk(0)->UsedBytes, 20);
    EXPECT_FLOAT_EQ(list.GetDisk(0)->Fill, 0.2f);
    ASSERT_NE(list.GetDisk(1), nullptr);
    EXPECT_EQ(list.GetDisk(1)->Number, 2);
    EXPECT_EQ(list.GetDisk(1)->Members, (std::vector<TElement *>{e[0], e[2]}));
    EXPECT_EQ(list.GetDisk(1)->UsedBytes, 40);
    EXPECT_EQ(list.GetDisk(1)->Fill, 0.4f);
}

TEST(DiskTable, RealDisksSortedByNumber)
{
    TElements list;
    list.DiskCapacity = 10;
    fill(list, {{1, 5}, {1, 3}, {1, 9}, {1, 3}, {1, 7}});
    list.CalcDisks();
    EXPECT_EQ(numbers(list), (std::vector<int>{0, 0, 0, 0, 3, 5, 7, 9}));
    EXPECT_EQ(list.GetDisk(0)->UsedBytes, 2);

    fill(list, {{1, 5}});
    list.CalcDisks();
    EXPECT_EQ(numbers(list), (std::vector<int>{0, 0, 0, 0, 5}));
    EXPECT_EQ(list.UsedDiskCount, 1);
}

TEST(DiskTable, FillIsUsedOverCapacityAsFloat)
{
    struct Case {
        qint64 capacity;
        qint64 used;
        float fill;
    };
    const Case cases[] = {
        {700, 350, 0.5f},
        {3, 1, 0.33333334f},
        {734003200, 734003200, 1.0f},
        {10, 25, 2.5f},
        {0, 350, 0.0f},
        {4699500000, 4699499999, 1.0f}, // one byte short still rounds to full
        {4699500000, 4699499000, 0.999999762f},
    };
    for (const Case &c : cases) {
        TElements list;
        list.DiskCapacity = c.capacity;
        fill(list, {{c.used, 1}, {c.used, 0}, {c.used, -2}});
        list.CalcDisks();
        for (const TDisk &d : list.Disks) {
            if (d.Members.empty())
                EXPECT_EQ(d.Fill, 0.0f);
            else
                EXPECT_EQ(d.Fill, c.fill) << c.capacity << " " << c.used;
        }
    }
}

TEST(DiskTable, EmptyListGivesFourEmptyBuckets)
{
    TElements list;
    list.DiskCapacity = 700;
    list.TotalBytes = 55;
    list.UsedDiskCount = 3;
    list.CalcDisks();
    ASSERT_EQ(list.Disks.size(), 4u);
    for (const TDisk &d : list.Disks) {
        EXPECT_EQ(d.Number, 0);
        EXPECT_EQ(d.UsedBytes, 0);
        EXPECT_EQ(d.Fill, 0.0f);
        EXPECT_TRUE(d.Members.empty());
    }
    EXPECT_EQ(list.UsedDiskCount, 0);
    EXPECT_EQ(list.TotalBytes, 0);
    EXPECT_EQ(list.GetDisk(0), nullptr);
    EXPECT_EQ(list.GetOversized(), &list.Disks[2]);
}

TEST(DiskTable, TotalCountsEveryElementUnmeasuredOnesWithMinusOne)
{
    TElements list;
    list.DiskCapacity = 10;
    fill(list, {{-1, 0, false}, {7, 3, false}, {20, -2}, {0, -3}, {5, 1}});
    list.CalcDisks();
    EXPECT_EQ(list.TotalBytes, 31);
    EXPECT_EQ(list.Disks[0].UsedBytes, -1);
    EXPECT_EQ(list.GetOversized()->UsedBytes, 20);
    EXPECT_EQ(list.GetOversized()->Members.size(), 1u);
}

TEST(DiskTable, GetDiskOutsideTheTableIsNone)
{
    TElements list;
    EXPECT_EQ(list.GetDisk(0), nullptr); // no table yet
    EXPECT_EQ(list.GetOversized(), nullptr);
    list.DiskCapacity = 10;
    fill(list, {{1, 1}, {1, 2}});
    list.CalcDisks();
    EXPECT_EQ(list.GetDisk(-1), nullptr);
    EXPECT_EQ(list.GetDisk(2), nullptr);
    EXPECT_EQ(list.GetDisk(1), &list.Disks[5]);
}

TEST(DiskTable, ARebuildReplacesTheWholeTable)
{
    TElements list;
    list.DiskCapacity = 10;
    const auto e = fill(list, {{4, 1}, {6, 2}});
    list.CalcDisks();
    e[1]->DiskNo = 1;
    list.CalcDisks();
    ASSERT_EQ(list.UsedDiskCount, 1);
    EXPECT_EQ(list.GetDisk(0)->Members, (std::vector<TElement *>{e[0], e[1]}));
    EXPECT_EQ(list.GetDisk(0)->UsedBytes, 10);
    EXPECT_EQ(list.GetDisk(0)->Fill, 1.0f);
}

TEST(DiskTable, ResetDisks)
{
    struct Case {
        const char *name;
        bool onlyChecked;
        std::vector<Given> before;
        std::vector<int> after;
        bool distributable;
    };
    const Case cases[] = {
        {"run keeps fixed disk", true, {{10, 4, false}, {10, 7, true}}, {4, 0}, true},
        {"user reset clears all", false, {{10, 4, false}, {10, 7, true}}, {0, 0}, true},
        {"empty and unmeasured", true, {{0, 2, true}, {-1, 0, true}, {5, 3, false}}, {-3, -3, 3}, false},
        {"user reset of empty", false, {{0, 2, false}, {-1, 1, false}}, {-3, -3}, false},
        {"oversized back to 0", true, {{50, -2, true}, {8, -3, true}}, {0, 0}, true},
        {"unchecked unplaced", true, {{9, 0, false}, {0, -2, false}}, {0, -2}, false},
    };
    for (const Case &c : cases) {
        TElements list;
        list.DiskCapacity = 10;
        list.Distributable = !c.distributable;
        const auto e = fill(list, c.before);
        list.ResetDisks(c.onlyChecked);
        std::vector<int> after;
        for (TElement *x : e)
            after.push_back(x->DiskNo);
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(list.Distributable, c.distributable) << c.name;
        EXPECT_TRUE(list.Disks.empty()) << c.name; // not rebuilt here
    }
}
