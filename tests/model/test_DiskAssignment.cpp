// Disk numbers set by hand: assignDisk, firstFreeDiskNumber,
// sharedDiskNumber and the double-click selections, on lists built in memory.
#include "DiskAssignment.h"
#include "ListBuilder.h"

#include <gtest/gtest.h>

using testsupport::GivenElement;

namespace {

std::vector<int> diskNumbers(const TElements &list)
{
    std::vector<int> out;
    for (const auto &e : list.Items)
        out.push_back(e->DiskNo);
    return out;
}

std::vector<int> selected(const TElements &list)
{
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetElement(i)->IsSelected)
            out.push_back(i);
    return out;
}

} // namespace

TEST(DiskAssignment, AssignGoesToSelectionElseCurrent)
{
    struct Case {
        const char *name;
        std::vector<GivenElement> given;
        int current;
        bool done;
        std::vector<int> disks;
    };
    const Case cases[] = {
        {"selection wins over current", {{10, 0, true, true}, {10, 5}, {10, 0, true, true}}, 1, true, {7, 5, 7}},
        {"current alone", {{10, 1}, {10, 2}, {10, 3}}, 1, true, {1, 7, 3}},
        {"neither", {{10, 1}, {10, 2}}, -1, false, {1, 2}},
        {"empty list", {}, -1, false, {}},
    };
    for (const Case &c : cases) {
        TElements list;
        testsupport::fillList(list, c.given);
        list.SetCurrent(c.current);
        EXPECT_EQ(DiskAssignment::assignDisk(list, 7), c.done) << c.name;
        EXPECT_EQ(diskNumbers(list), c.disks) << c.name;
    }
}

TEST(DiskAssignment, SelectionResortsOnlyWhenSortedByDisk)
{
    for (const int mode : {int(smDiskAsc), int(smNameAsc)}) {
        TElements list;
        testsupport::fillList(list, {{10, 3}, {10, 2, true, true}, {10, 1}});
        list.Sort(mode);
        if (mode == smDiskAsc) {
            ASSERT_EQ(diskNumbers(list), (std::vector<int>{1, 2, 3}));
        }
        for (const auto &e : list.Items)
            e->IsSelected = e->DiskNo == 2;
        ASSERT_TRUE(DiskAssignment::assignDisk(list, 9));
        if (mode == smDiskAsc)
            EXPECT_EQ(diskNumbers(list), (std::vector<int>{1, 3, 9}));
        else
            EXPECT_EQ(diskNumbers(list), (std::vector<int>{3, 9, 1})) << "name order e0, e1, e2 stays";
    }

    // The current element alone is not followed by a sort.
    TElements list;
    testsupport::fillList(list, {{10, 1}, {10, 2}, {10, 3}});
    list.Sort(smDiskAsc);
    list.SetCurrent(0);
    ASSERT_TRUE(DiskAssignment::assignDisk(list, 8));
    EXPECT_EQ(diskNumbers(list), (std::vector<int>{8, 2, 3}));
}

TEST(DiskAssignment, FirstFreeDiskNumberIsTheFirstGap)
{
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, 1},
        {{0, 0}, 1},
        {{1}, 2},
        {{1, 2, 4}, 3},
        {{2, 3}, 1},
        {{1, 1, 2, 3, 0, -2}, 4},
        {{3, 1, 2}, 4},
    };
    for (const auto &[disks, expected] : cases) {
        std::vector<GivenElement> given;
        for (int d : disks)
            given.push_back({100, d});
        TElements list;
        list.DiskCapacity = 1000;
        testsupport::fillList(list, given);
        list.CalcDisks();
        EXPECT_EQ(DiskAssignment::firstFreeDiskNumber(list), expected) << ::testing::PrintToString(disks);
    }
}

TEST(DiskAssignment, SharedDiskNumber)
{
    struct Case {
        const char *name;
        std::vector<GivenElement> given;
        int current;
        int expected;
    };
    const Case cases[] = {
        {"selection on one disk", {{1, 4, true, true}, {1, 2}, {1, 4, true, true}}, 1, 4},
        {"selection on two disks", {{1, 4, true, true}, {1, 2, true, true}}, 0, 0},
        {"no selection: current", {{1, 4}, {1, 2}}, 1, 2},
        {"no selection, no current", {{1, 4}}, -1, 0},
        {"selection on no disk", {{1, 0, true, true}, {1, 3}}, 1, 0},
    };
    for (const Case &c : cases) {
        TElements list;
        testsupport::fillList(list, c.given);
        list.SetCurrent(c.current);
        EXPECT_EQ(DiskAssignment::sharedDiskNumber(list), c.expected) << c.name;
    }
}

TEST(DiskAssignment, SelectByDiskAndByCheckMark)
{
    const std::vector<GivenElement> given{{1, 2, true, true}, {1, 3, false}, {1, 2, false}, {1, 3, true}};
    TElements list;
    testsupport::fillList(list, given);
    list.SetCurrent(1);
    ASSERT_TRUE(DiskAssignment::selectByDisk(list));
    EXPECT_EQ(selected(list), (std::vector<int>{1, 3}));
    ASSERT_TRUE(DiskAssignment::selectByCheckMark(list));
    EXPECT_EQ(selected(list), (std::vector<int>{1, 2}));

    testsupport::fillList(list, given);
    list.SetCurrent(-1);
    EXPECT_FALSE(DiskAssignment::selectByDisk(list));
    EXPECT_FALSE(DiskAssignment::selectByCheckMark(list));
    EXPECT_EQ(selected(list), (std::vector<int>{0}));
}
