// TElements: cursor, selection and check marks as the table drives them.
#include "Elements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list of n elements whose selection is given as a string of '0'/'1'.
void fill(TElements &list, const std::string &selection)
{
    // Rows are created here and the loop sets only their IsSelected flag. The cursor, anchor and
    // check marks are left for each test to set after this call.
    list.SetCount(int(selection.size()));
    for (size_t i = 0; i < selection.size(); ++i)
        list.Items[i]->IsSelected = selection[i] == '1';
}

// Row 0 becomes the first character, so a result can be compared directly with the strings in the
// case tables.
std::string selectionOf(const TElements &list)
{
    std::string s;
    for (const auto &element : list.Items)
        s += element->IsSelected ? '1' : '0';
    return s;
}

// Check marks are read apart from the selection, because the two are independent: a row can be
// checked without being selected.
std::string checksOf(const TElements &list)
{
    std::string s;
    for (const auto &element : list.Items)
        s += element->Checked ? '1' : '0';
    return s;
}

} // namespace

TEST(Selection, ClickSelect)
{
    // The fields up to shift hold the state before the click and the click itself; the After
    // fields hold what must be left behind. A ctrl click can change keepsCurrent, which then
    // decides how the next ctrl click treats the current row.
    struct Case {
        const char *what;
        std::string before;
        int current;
        int anchor;
        bool keepsCurrent;
        int row;
        bool ctrl;
        bool shift;
        std::string after;
        int currentAfter;
        int anchorAfter;
        bool keepsCurrentAfter;
    };
    // With keepsCurrent set, a ctrl click on row 3 with the cursor on row 1 selects both: "000000"
    // becomes "010100". Deselecting the current row clears the flag, so the next ctrl click does
    // not select that row again. A shift click from anchor 2 to row 5 turns "100001" into "001111"
    // and leaves the anchor at 2, so a further shift click spans from the same row. An anchor of 9
    // in six rows is unusable, so the clicked row 3 becomes both range and anchor.
    const Case cases[] = {
        {"ctrl on another row selects it and the current row", "000000", 1, 0, true, 3, true, false,
         "010100", 3, 3, true},
        {"ctrl on the current row deselects it and stops keeping", "010100", 3, 3, true, 3, true, false,
         "010000", 3, 3, false},
        {"ctrl while not keeping leaves the current row", "000000", 1, 0, false, 3, true, false,
         "000100", 3, 3, false},
        {"ctrl deselecting another row leaves the current row", "010100", 1, 0, true, 3, true, false,
         "010000", 3, 3, true},
        {"ctrl on the current row selects it and keeps again", "000000", 2, 0, false, 2, true, false,
         "001000", 2, 2, true},
        {"ctrl with no valid cursor takes the row as current", "000000", -1, 0, true, 4, true, false,
         "000010", 4, 4, true},
        {"shift selects from the anchor and clears the rest", "100001", 0, 2, true, 5, false, true,
         "001111", 5, 2, true},
        {"shift upwards", "000000", 5, 4, true, 1, false, true, "011110", 1, 4, true},
        {"ctrl+shift adds the range", "100001", 0, 2, true, 3, true, true, "101101", 3, 2, true},
        {"shift with the anchor past the end starts at the row", "100000", 0, 9, true, 3, false, true,
         "000100", 3, 3, true},
        {"plain click clears and does not select", "110011", 0, 0, true, 2, false, false,
         "000000", 2, 2, true},
        {"row out of range does nothing", "110011", 0, 1, true, 6, true, false, "110011", 0, 1, true},
        {"negative row does nothing", "110011", 0, 1, true, -1, false, false, "110011", 0, 1, true},
    };
    for (const Case &c : cases) {
        // Adds the case's description to any failure reported before the end of this loop pass,
        // since the line number alone is the same for every case.
        SCOPED_TRACE(c.what);
        TElements list;
        fill(list, c.before);
        // The three values are set after the rows exist, so ClickSelect starts from exactly the
        // state the case gives.
        list.Current = c.current;
        list.Anchor = c.anchor;
        list.CtrlKeepsCurrent = c.keepsCurrent;
        list.ClickSelect(c.row, c.ctrl, c.shift);
        EXPECT_EQ(selectionOf(list), c.after);
        EXPECT_EQ(list.Current, c.currentAfter);
        EXPECT_EQ(list.Anchor, c.anchorAfter);
        EXPECT_EQ(list.CtrlKeepsCurrent, c.keepsCurrentAfter);
    }
}

TEST(Selection, CursorKeys)
{
    enum Key { Next, Prior, First, Last };
    struct Case {
        const char *what;
        std::string before;
        int current;
        Key key;
        bool shift;
        std::string after;
        int currentAfter;
    };
    // Shift+down and shift+up flip the row being left, not the one reached: "0100" from row 1
    // becomes "0000" with the cursor on row 2. At either end the cursor stays but the flip still
    // happens. Shift+home and shift+end give the whole range the opposite of the cursor row's
    // state: in "0101" row 2 is unselected, so rows 0 to 2 are set and the result is "1111". A
    // cursor outside the list counts as row 0 here, so down from -1 ends on row 1.
    const Case cases[] = {
        {"down moves", "0000", 1, Next, false, "0000", 2},
        {"down stops at the last row", "0000", 3, Next, false, "0000", 3},
        {"shift+down flips the row left", "0100", 1, Next, true, "0000", 2},
        {"shift+down on the last row flips it", "0000", 3, Next, true, "0001", 3},
        {"down with no cursor starts at the first row", "0000", -1, Next, false, "0000", 1},
        {"up moves", "0000", 2, Prior, false, "0000", 1},
        {"shift+up flips the row left", "0000", 2, Prior, true, "0010", 1},
        {"up stops at the first row", "0000", 0, Prior, true, "1000", 0},
        {"up with the cursor past the end starts at the first row", "0000", 7, Prior, false, "0000", 0},
        {"home", "0110", 2, First, false, "0110", 0},
        {"shift+home sets rows up to the cursor to its opposite", "0110", 2, First, true, "0000", 0},
        {"shift+home from an unselected row", "0101", 2, First, true, "1111", 0},
        {"end", "0110", 1, Last, false, "0110", 3},
        {"shift+end", "0100", 1, Last, true, "0000", 3},
        {"shift+end with no cursor starts at the first row", "0100", -1, Last, true, "1111", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TElements list;
        fill(list, c.before);
        list.Current = c.current;
        // The anchor must end on the cursor after a key move, even with shift held. This differs
        // from a shift click, which keeps a valid anchor.
        list.Anchor = 2;
        switch (c.key) {
        case Next: list.MoveNext(c.shift); break;
        case Prior: list.MovePrior(c.shift); break;
        case First: list.MoveFirst(c.shift); break;
        case Last: list.MoveLast(c.shift); break;
        }
        EXPECT_EQ(selectionOf(list), c.after);
        EXPECT_EQ(list.Current, c.currentAfter);
        EXPECT_EQ(list.Anchor, c.currentAfter);
    }
}

// MoveFirst takes a missing cursor as the last row, while MoveNext and MoveLast take it as the
// first. The range is therefore the entire list: "0101010101" ends in 1 and becomes all 0,
// "0101010100" ends in 0 and becomes all 1.
TEST(Selection, ShiftHomeWithoutCursorGivesEveryRowTheOppositeOfTheLast)
{
    for (const std::string before : {"0101010101", "0101010100"}) {
        TElements list;
        fill(list, before);
        list.Current = -1;
        list.MoveFirst(true);
        const char expected = before.back() == '1' ? '0' : '1';
        EXPECT_EQ(selectionOf(list), std::string(10, expected));
        EXPECT_EQ(list.Current, 0);
    }
}

TEST(Selection, CursorKeysOnAnEmptyListDoNothing)
{
    TElements list;
    // Neither value is a valid row of an empty list, and both must survive all four calls: they
    // are not clamped to 0 or reset to -1.
    list.Current = 3;
    list.Anchor = 5;
    list.MoveNext(true);
    list.MovePrior(true);
    list.MoveFirst(true);
    list.MoveLast(true);
    EXPECT_EQ(list.Current, 3);
    EXPECT_EQ(list.Anchor, 5);
}

TEST(Selection, SetCurrentNoneAllInvert)
{
    TElements list;
    fill(list, "0110");
    list.SetCurrent(3);
    EXPECT_EQ(list.Current, 3);
    // Row 4 is one past the end of four rows. It and -1 are ignored, so the cursor keeps the 3 set
    // before, and moving it never touches the selection.
    list.SetCurrent(4);
    list.SetCurrent(-1);
    EXPECT_EQ(list.Current, 3);
    EXPECT_EQ(selectionOf(list), "0110");
    list.InvertSelection();
    EXPECT_EQ(selectionOf(list), "1001");
    list.SelectAll();
    EXPECT_EQ(selectionOf(list), "1111");
    list.SelectNone();
    EXPECT_EQ(selectionOf(list), "0000");
}

TEST(Checks, ToggleCheck)
{
    struct Case {
        std::string selection;
        std::string checks;
        int row;
        bool applyToSelection;
        std::string after;
    };
    // With applyToSelection, a toggle on a selected row reaches all selected rows: selection
    // "1011" takes rows 0, 2 and 3 from checked to unchecked. A toggle on an unselected row
    // changes that row alone, as with row 1 under "1010". Rows 4 and -1 lie outside the list and
    // change nothing.
    const Case cases[] = {
        {"0000", "1111", 2, false, "1101"},
        {"1011", "1111", 2, false, "1101"},
        {"1011", "1011", 2, true, "0000"},
        {"1011", "0100", 2, true, "1111"},
        {"1010", "1111", 1, true, "1011"},
        {"1111", "1111", 4, true, "1111"},
        {"1111", "1111", -1, true, "1111"},
    };
    for (const Case &c : cases) {
        TElements list;
        fill(list, c.selection);
        for (size_t i = 0; i < c.checks.size(); ++i)
            list.Items[i]->Checked = c.checks[i] == '1';
        list.ToggleCheck(c.row, c.applyToSelection);
        EXPECT_EQ(checksOf(list), c.after) << c.selection << " " << c.checks << " " << c.row;
    }
}

TEST(Checks, SetChecked)
{
    struct Case {
        std::string selection;
        std::string checks;
        bool value;
        bool onlySelected;
        std::string after;
        bool result;
    };
    // The result tells whether any mark really changed, not whether any row was addressed.
    // Selection "0110" over marks "0101" changes only row 2 and returns true; over "0111" both
    // rows are already checked, so it returns false. With onlySelected off, the selection is
    // ignored.
    const Case cases[] = {
        {"0000", "0101", true, true, "0101", false},
        {"0110", "0101", true, true, "0111", true},
        {"0110", "0111", true, true, "0111", false},
        {"0110", "0101", false, true, "0001", true},
        {"0000", "0101", true, false, "1111", true},
        {"0000", "0000", false, false, "0000", false},
        {"1111", "1111", false, false, "0000", true},
    };
    for (const Case &c : cases) {
        TElements list;
        fill(list, c.selection);
        for (size_t i = 0; i < c.checks.size(); ++i)
            list.Items[i]->Checked = c.checks[i] == '1';
        EXPECT_EQ(list.SetChecked(c.value, c.onlySelected), c.result);
        EXPECT_EQ(checksOf(list), c.after);
    }
}
