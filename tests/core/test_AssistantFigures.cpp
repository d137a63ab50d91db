// The Assistant's four figures from a list built in memory.
#include "AssistantFigures.h"
#include "ListBuilder.h"

#include <gtest/gtest.h>

using testsupport::GivenElement;

// Checks the byte counts and disk shares that TAssistantFigures derives from a list: the
// selection, the current element, and the selection with the current element toggled. Each table
// row fills a fresh list, sets capacity and current element, and compares all six values. A second
// test pins down the rounding of a single share.
TEST(AssistantFigures, SelectionCurrentAndToggled)
{
    struct Case {
        const char *name;
        qint64 capacity;
        std::vector<GivenElement> given;
        int current;
        TAssistantFigures expected;
    };
    // Toggling adds or subtracts: 100 + 200 selected with an unselected 300 gives 600, and with
    // the selected 200 current it gives 300 - 200 = 100. Without a current element its size is -1,
    // so its share is -1 / 1000 = -0.001.
    const Case cases[] = {
        {"current outside the selection is added", 1000,
         {{100, 0, true, true}, {300}, {200, 0, true, true}}, 1,
         {300, 300, 600, 0.3f, 0.3f, 0.6f}},
        {"current inside the selection is taken away", 1000,
         {{100, 0, true, true}, {300}, {200, 0, true, true}}, 2,
         {300, 200, 100, 0.3f, 0.2f, 0.1f}},
        {"no current element", 1000, {{100, 0, true, true}, {300}}, -1, {100, -1, 0, 0.1f, -0.001f, 0.0f}},
        {"capacity 0 gives no shares", 0, {{100, 0, true, true}}, 0, {100, 100, 0, 0.0f, 0.0f, 0.0f}},
        {"beyond the disk", 100, {{250}}, 0, {0, 250, 250, 0.0f, 2.5f, 2.5f}},
        {"empty list", 1000, {}, -1, {0, -1, 0, 0.0f, -0.001f, 0.0f}},
    };
    for (const Case &c : cases) {
        TElements list;
        testsupport::fillList(list, c.given);
        list.DiskCapacity = c.capacity;
        list.SetCurrent(c.current);
        const TAssistantFigures f = TAssistantFigures::of(list);
        EXPECT_EQ(f.selectedBytes, c.expected.selectedBytes) << c.name;
        EXPECT_EQ(f.currentBytes, c.expected.currentBytes) << c.name;
        EXPECT_EQ(f.withCurrentBytes, c.expected.withCurrentBytes) << c.name;
        EXPECT_FLOAT_EQ(f.selectedFraction, c.expected.selectedFraction) << c.name;
        EXPECT_FLOAT_EQ(f.currentFraction, c.expected.currentFraction) << c.name;
        EXPECT_FLOAT_EQ(f.withCurrentFraction, c.expected.withCurrentFraction) << c.name;
    }
}

TEST(AssistantFigures, FractionRoundsOnceToSinglePrecision)
{
    // Computed in extended precision: the quotient is rounded to float once.
    EXPECT_EQ(TAssistantFigures::fraction(Q_INT64_C(9007199254740993), Q_INT64_C(9007199254740992)), 1.0f);
    // Compared exactly, without the tolerance of EXPECT_FLOAT_EQ, because a second rounding could
    // change the last bit.
    EXPECT_EQ(TAssistantFigures::fraction(1, 3), float(1.0L / 3.0L));
    EXPECT_EQ(TAssistantFigures::fraction(5, 0), 0.0f);
}
