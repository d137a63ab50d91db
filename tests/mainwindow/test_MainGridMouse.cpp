// The element table driven with the mouse in the real window: selection rules,
// the check box and group hot spots, the right button, double-clicks and the
// press that belongs to them, header clicks and column borders.
#include "MainWindowFixture.h"

#include <QMenu>

#include <vector>

namespace {

struct Press {
    int row;          // grid row (element index + 1); 0 = header; past the last row = below the rows
    int x = 100;      // in the name text, clear of every hot spot
    Qt::KeyboardModifiers mods = {};
    Qt::MouseButton button = Qt::LeftButton;
};

struct SelectionCase {
    const char *name;
    std::vector<Press> presses;
    int current;
    QList<int> selected;
    QList<int> unchecked;
    bool popup = false;
};

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

} // namespace

class MainGridMouseTest : public MainWindowTest {
protected:
    // A fresh list of six measured files, no cursor, no selection.
    void resetList()
    {
        named<QMenu>("PopupMenu")->hide();
        list().Clear();
        list().CtrlKeepsCurrent = true;
        list().Anchor = 0;
        addFiles(6);
    }

    void press(const Press &p)
    {
        QPoint at;
        if (p.row > list().Count()) {
            const QRect last = grid()->CellRect(0, list().Count());
            at = QPoint(p.x, last.y() + last.height() + 20);
        } else {
            at = rowPoint(p.row, p.x);
        }
        click(at, p.mods, p.button);
    }

    QPoint headerPoint(int col)
    {
        const QRect cell = grid()->CellRect(col, 0);
        return QPoint(cell.x() + cell.width() / 2, 8);
    }
};

TEST_F(MainGridMouseTest, SelectionRules)
{
    const SelectionCase cases[] = {
        {"a plain click moves the cursor and selects nothing", {{3}}, 2, {}, {}},
        {"Ctrl+click selects the row and keeps the current one selected", {{1}, {3, 100, Ctrl}}, 2, {0, 2}, {}},
        {"Ctrl+click on the current row deselects it; later Ctrl+clicks leave the old row alone",
         {{1}, {3, 100, Ctrl}, {3, 100, Ctrl}, {5, 100, Ctrl}},
         4,
         {0, 4},
         {}},
        {"Shift+click selects from the anchor", {{2}, {5, 100, Shift}}, 4, {1, 2, 3, 4}, {}},
        {"Shift+click clears the rest of the selection", {{1}, {6, 100, Ctrl}, {4, 100, Shift}}, 3, {3, 4, 5}, {}},
        {"Ctrl+Shift+click adds the range", {{1}, {6, 100, Ctrl}, {4, 100, Ctrl | Shift}}, 3, {0, 3, 4, 5}, {}},
        {"a plain click clears a selection", {{1}, {3, 100, Ctrl}, {5}}, 4, {}, {}},
        {"x = 15 flips the check mark and nothing else", {{2}, {4, 15}}, 1, {}, {3}},
        {"x = 16 moves the cursor and keeps the check mark", {{4, 16}}, 3, {}, {}},
        {"the check box of a selected row sets every selected row",
         {{1}, {2, 100, Ctrl}, {3, 100, Ctrl}, {2, 5}},
         2,
         {0, 1, 2},
         {0, 1, 2}},
        {"the check box of an unselected row flips it alone", {{1}, {2, 100, Ctrl}, {5, 5}}, 1, {0, 1}, {4}},
        {"Ctrl on the check box still only checks", {{2}, {4, 3, Ctrl}}, 1, {}, {3}},
        {"right button on an unselected row clears the selection and makes it current",
         {{1}, {2, 100, Ctrl}, {4, 100, {}, Qt::RightButton}},
         3,
         {},
         {},
         true},
        {"right button on a selected row keeps the selection",
         {{1}, {2, 100, Ctrl}, {1, 100, {}, Qt::RightButton}},
         0,
         {0, 1},
         {},
         true},
        {"right button on the check box does not check", {{4, 5, {}, Qt::RightButton}}, 3, {}, {}, true},
        {"a press below the last row changes nothing", {{2}, {3, 100, Ctrl}, {7}}, 2, {1, 2}, {}},
        {"a middle-button press selects like the left one", {{1}, {4, 100, Shift, Qt::MiddleButton}}, 3, {0, 1, 2, 3}, {}},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetList();
        for (const Press &p : c.presses) {
            named<QMenu>("PopupMenu")->hide();
            press(p);
        }
        EXPECT_EQ(list().Current, c.current);
        EXPECT_EQ(selectedIndexes(), c.selected);
        QList<int> unchecked;
        for (int i = 0; i < list().Count(); ++i)
            if (!list().GetElement(i)->Checked)
                unchecked << i;
        EXPECT_EQ(unchecked, c.unchecked);
        EXPECT_EQ(named<QMenu>("PopupMenu")->isVisible(), c.popup);
        // Every press ends with a refresh: the status line and the cursor row follow.
        EXPECT_EQ(statusSelected(), QStringLiteral("Selected: %1 of 6").arg(c.selected.size()));
        EXPECT_EQ(grid()->Row(), c.current + 1);
        EXPECT_TRUE(grid()->hasFocus());
    }
}

TEST_F(MainGridMouseTest, RightButtonRefreshesBeforeTheContextMenuOpens)
{
    addFiles(3);
    const QPoint at = rowPoint(2, 60);
    click(at, {}, Qt::RightButton);
    ASSERT_TRUE(named<QMenu>("PopupMenu")->isVisible());
    EXPECT_EQ(list().Current, 1);
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), list().GetElement(1)->GetFullName());
}

TEST_F(MainGridMouseTest, GroupHotSpots)
{
    const QString single = makeFile(QStringLiteral("single"), 1);
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 1),
                  c = makeFile(QStringLiteral("c"), 1);
    list().Add(single);
    list().Add(a + u';' + b + u';' + c);
    m_main->Up();
    ASSERT_EQ(list().GetElement(1)->ItemCount(), 3);

    struct Case {
        int row;
        int x;
        bool expanded; // of the group afterwards
        int current;
    };
    // The cursor starts on the single element; only presses outside the
    // group's open/close box move it.
    const Case cases[] = {
        {1, 40, false, 0}, // the same spot on a single path selects
        {2, 34, false, 1}, // left of the box
        {1, 20, false, 0},
        {2, 35, true, 0},  // the box opens the group ...
        {2, 45, false, 0}, // ... and closes it
        {2, 40, true, 0},
        {2, 46, true, 1},  // right of the box
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "row " << k.row << " x " << k.x);
        click(rowPoint(k.row, k.x), {});
        EXPECT_EQ(list().GetElement(1)->Expanded, k.expanded);
        EXPECT_EQ(list().Current, k.current);
        EXPECT_EQ(grid()->CellRect(0, 2).height(), k.expanded ? 64 : 16);
        EXPECT_TRUE(selectedIndexes().isEmpty());
    }
}

TEST_F(MainGridMouseTest, PlainDoubleClickExecutesAndItsSecondPressIsIgnored)
{
    addFiles(3);
    select({0});
    list().SetCurrent(0);
    m_main->Up();

    // On the check box: the first press flips the mark, the second one does not.
    doubleClick(rowPoint(2, 5));
    EXPECT_EQ(checkedIndexes(), QList<int>({0, 2}));
    EXPECT_EQ(selectedIndexes(), QList<int>({0}));
    ASSERT_EQ(m_urls.Urls.size(), 1);
    // The cursor was on the first element: Execute acts on the current one.
    EXPECT_EQ(m_urls.Urls.at(0), QUrl::fromLocalFile(list().GetElement(0)->Items.front().Path));
    EXPECT_FALSE(grid()->IgnoresNextPress());

    // On the name: the first press makes the row current, the second is ignored.
    doubleClick(rowPoint(3, 100));
    EXPECT_EQ(list().Current, 2);
    EXPECT_TRUE(selectedIndexes().isEmpty());
    ASSERT_EQ(m_urls.Urls.size(), 2);
    EXPECT_EQ(m_urls.Urls.at(1), QUrl::fromLocalFile(list().GetElement(2)->Items.front().Path));
    EXPECT_FALSE(grid()->IgnoresNextPress());

    // The next single press is an ordinary one again.
    click(rowPoint(2, 100), Ctrl);
    EXPECT_EQ(selectedIndexes(), QList<int>({1, 2}));
}

TEST_F(MainGridMouseTest, DoubleClickOnAGroupOpensNothing)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 1);
    list().Add(a + u';' + b);
    m_main->Up();
    doubleClick(rowPoint(1, 100));
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    EXPECT_EQ(list().Current, 0);
}

TEST_F(MainGridMouseTest, CtrlDoubleClickSelectsTheCurrentDisk)
{
    addFiles(6);
    const int disks[] = {1, 2, 1, 3, 1, 0};
    for (int i = 0; i < 6; ++i)
        list().GetElement(i)->DiskNo = disks[i];
    select({1, 3});
    doubleClick(rowPoint(3, 100), Ctrl);
    EXPECT_EQ(list().Current, 2);
    EXPECT_EQ(selectedIndexes(), QList<int>({0, 2, 4}));
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 3 of 6"));
    EXPECT_FALSE(grid()->IgnoresNextPress());
}

TEST_F(MainGridMouseTest, ShiftDoubleClickSelectsTheCurrentCheckState)
{
    addFiles(5);
    list().GetElement(1)->Checked = false;
    list().GetElement(4)->Checked = false;
    m_main->Up();
    doubleClick(rowPoint(2, 100), Shift);
    EXPECT_EQ(selectedIndexes(), QList<int>({1, 4}));
    EXPECT_EQ(checkedIndexes(), QList<int>({0, 2, 3}));
    EXPECT_TRUE(m_urls.Urls.isEmpty());
}

TEST_F(MainGridMouseTest, DoubleClickOnTheHeader)
{
    // With a current element the header's double-click executes it and the
    // second press does not sort again; without one, a Ctrl+double-click does
    // nothing and its second press sorts like any press.
    addFiles(3);
    const QPoint header(100, 8);

    doubleClick(header, Ctrl);
    EXPECT_EQ(list().SortMode, smNameDesc);
    EXPECT_TRUE(selectedIndexes().isEmpty());

    list().SetCurrent(1);
    m_main->Up();
    doubleClick(header);
    EXPECT_EQ(list().SortMode, smNameAsc);
    EXPECT_EQ(m_urls.Urls.size(), 1);
}

TEST_F(MainGridMouseTest, HeaderClicksSort)
{
    addFiles({30, 10, 20});
    list().GetElement(0)->DiskNo = 2;
    list().GetElement(1)->DiskNo = 1;
    list().GetElement(2)->DiskNo = 3;
    m_main->Up();
    struct Case {
        int col;
        Qt::MouseButton button;
        int sortMode;
        QStringList order;
    };
    const Case cases[] = {
        {0, Qt::LeftButton, smNameAsc, {"e0", "e1", "e2"}},
        {0, Qt::LeftButton, smNameDesc, {"e2", "e1", "e0"}},
        {1, Qt::RightButton, smNameDesc, {"e2", "e1", "e0"}},
        {1, Qt::LeftButton, smSizeDesc, {"e0", "e2", "e1"}},
        {1, Qt::LeftButton, smSizeAsc, {"e1", "e2", "e0"}},
        {2, Qt::MiddleButton, smDiskAsc, {"e1", "e0", "e2"}},
        {2, Qt::LeftButton, smDiskDesc, {"e2", "e0", "e1"}},
        {0, Qt::LeftButton, smNameAsc, {"e0", "e1", "e2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " mode " << c.sortMode);
        click(headerPoint(c.col), {}, c.button);
        EXPECT_EQ(list().SortMode, c.sortMode);
        EXPECT_EQ(names(), c.order);
        EXPECT_FALSE(named<QMenu>("PopupMenu")->isVisible());
    }
}

TEST_F(MainGridMouseTest, EmptyListOnlySorts)
{
    click(QPoint(100, 8));
    EXPECT_EQ(list().SortMode, smNone); // sorting an empty list changes nothing
    click(QPoint(100, 40));
    click(QPoint(5, 20));
    click(QPoint(100, 40), {}, Qt::RightButton);
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(list().Current, -1);
    EXPECT_FALSE(named<QMenu>("PopupMenu")->isVisible());
    EXPECT_EQ(grid()->RowCount(), 1);
}

TEST_F(MainGridMouseTest, DraggingAHeaderBorderResizesTheColumnRightOfIt)
{
    addFiles(2);
    gridImage();
    const int cw = viewport()->width();
    const int w1 = grid()->ColWidth(1), w2 = grid()->ColWidth(2);
    ASSERT_EQ(w1, 77);
    ASSERT_EQ(w2, 39);
    ASSERT_EQ(grid()->ColWidth(0), cw - 77 - 39);

    // The border between Element and Size, dragged 50 pixels to the left.
    const QPoint border(grid()->ColWidth(0), 8);
    QTest::mousePress(m_main->windowHandle(), Qt::LeftButton, {}, toWindow(border));
    QTest::mouseMove(m_main->windowHandle(), toWindow(border - QPoint(50, 0)));
    QTest::mouseRelease(m_main->windowHandle(), Qt::LeftButton, {}, toWindow(border - QPoint(50, 0)));
    gridImage();
    EXPECT_EQ(grid()->ColWidth(1), 127);
    EXPECT_EQ(grid()->ColWidth(2), 39);
    EXPECT_EQ(grid()->ColWidth(0), cw - 127 - 39);
    EXPECT_EQ(list().SortMode, smNone); // a border press does not sort

    // Far too wide: it snaps back to the table width minus 40.
    grid()->SetColWidth(1, cw + 300);
    gridImage();
    EXPECT_EQ(grid()->ColWidth(1), cw - 40);
    EXPECT_EQ(grid()->ColWidth(2), 40);
    EXPECT_EQ(grid()->ColWidth(0), 100);
}

#include "moc_MainWindowFixture.cpp"
