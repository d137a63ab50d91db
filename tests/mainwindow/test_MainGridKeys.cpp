// The element table driven with the keyboard and the wheel in the real
// window: digits into the Assistant's disk number field, the cursor keys with
// and without Shift, Enter, Esc, Space, Delete, paging and the wheel.
#include "MainWindowFixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QWheelEvent>

#include <vector>

namespace {

// Leaving out mods means a plain key, so a key list can hold {Qt::Key_Down} next to {Qt::Key_Down,
// Shift}.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers mods = {};
};

const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

} // namespace

class MainGridKeysTest : public MainWindowTest {
protected:
    // Sends one event for all the notches, at 120 angle units each, the Qt value for one step of a
    // common wheel. Negative notches scroll towards the end of the table. sendEvent delivers at
    // once, so the caller can read TopRow() straight afterwards.
    void wheel(int notches)
    {
        const QPoint at(100, 40);
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }
};

TEST_F(MainGridKeysTest, DigitStartsADiskNumberOnTheAssistantTab)
{
    addFiles(3);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
    };
    const Case cases[] = {
        {Qt::Key_7, {}, QStringLiteral("7")},
        {Qt::Key_0, {}, QStringLiteral("0")},
        {Qt::Key_5, Qt::ControlModifier, QStringLiteral("5")}, // not a command shortcut
        {Qt::Key_9, Qt::AltModifier, QStringLiteral("9")},
    };
    // Each round starts on another tab with "123" in the field. The digit must replace that text,
    // giving "7" and not "1237", and leave the cursor behind it, ready for a second digit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        named<QTabWidget>("PageControl1")->setCurrentIndex(0);
        named<QLineEdit>("edtSetDisk")->setText(QStringLiteral("123"));
        // Leaving the field ends an entry begun in the table.
        grid()->setFocus();
        // The previous round left this flag set. Unless it is seen to drop here, the check after
        // the key press would prove nothing.
        EXPECT_FALSE(named<TAssistantPage>("tbsAssistant")->diskEntryFromTable());
        key(c.key, c.mods);
        EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tbsAssistant"));
        EXPECT_EQ(named<QLineEdit>("edtSetDisk")->text(), c.text);
        EXPECT_EQ(named<QLineEdit>("edtSetDisk")->cursorPosition(), 1);
        EXPECT_TRUE(named<QLineEdit>("edtSetDisk")->hasFocus());
        EXPECT_TRUE(named<TAssistantPage>("tbsAssistant")->diskEntryFromTable());
    }
}

TEST_F(MainGridKeysTest, KeypadDigitsAndShortcutsDoNotStartADiskNumber)
{
    addFiles(3);
    named<QTabWidget>("PageControl1")->setCurrentIndex(0);
    named<QLineEdit>("edtSetDisk")->setText(QStringLiteral("12"));

    // With "12" in the field, both a replaced and an appended digit would show up.
    key(Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(named<QLineEdit>("edtSetDisk")->text(), QStringLiteral("12"));
    key(Qt::Key_1, Qt::ControlModifier); // "Sort by name", whose refresh empties the field
    EXPECT_EQ(named<QLineEdit>("edtSetDisk")->text(), QString());
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_FALSE(named<TAssistantPage>("tbsAssistant")->diskEntryFromTable());
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(list().SortMode, smNameAsc);
}

// Needs no window: the function is called on hand-built key events, and -1 stands for "not a digit
// of the main row".
TEST(MainKeyboardDigit, DigitRowWhateverShiftAndLayoutMakeOfIt)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        const char *platform;
        int digit;
    };
    // On xcb and wayland the digit row has scan codes 10 to 19, with 1 at 10 and 0 at 19, so the
    // digit is found even when Shift or the layout turns the key into "!" or "&". The rows with
    // scan code 0 can only be decided by the key itself, and there the keypad modifier rules a
    // digit out.
    const Case cases[] = {
        {Qt::Key_7, Qt::NoModifier, 0, "offscreen", 7},
        {Qt::Key_0, Qt::ShiftModifier, 0, "offscreen", 0},
        {Qt::Key_7, Qt::KeypadModifier, 0, "offscreen", -1},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, "xcb", 1},       // Shift+1
        {Qt::Key_ParenRight, Qt::ShiftModifier, 19, "xcb", 0},   // Shift+0
        {Qt::Key_Ampersand, Qt::NoModifier, 10, "wayland", 1},   // "1" on a layout that gives "&"
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, "windows", -1},  // other scan codes elsewhere
        {Qt::Key_Q, Qt::NoModifier, 24, "xcb", -1},
        {Qt::Key_End, Qt::KeypadModifier, 87, "xcb", -1},        // keypad "1" without Num Lock
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(TMainGrid::MainKeyboardDigit(event, QString::fromLatin1(c.platform)), c.digit)
            << c.platform << " " << c.scanCode;
    }
}

TEST_F(MainGridKeysTest, CursorKeys)
{
    struct Case {
        const char *name;
        int current; // before the keys
        std::vector<KeyPress> keys;
        int expectedCurrent;
        QList<int> selected;
    };
    // Rows are element indexes from 0, and -1 means no cursor. Shift with an arrow marks the row
    // being left, not the one reached: from 2, Shift+Down marks 2 and moves to 3, then Shift+Up
    // marks 3 and moves back to 2, which leaves {2, 3} selected.
    const Case cases[] = {
        {"Down", 2, {{Qt::Key_Down}}, 3, {}},
        {"Down without a cursor starts at the first row and moves on", -1, {{Qt::Key_Down}}, 1, {}},
        {"Down on the last row stays", 5, {{Qt::Key_Down}}, 5, {}},
        {"Shift+Down selects the row it leaves", 2, {{Qt::Key_Down, Shift}}, 3, {2}},
        {"Shift+Down twice", 2, {{Qt::Key_Down, Shift}, {Qt::Key_Down, Shift}}, 4, {2, 3}},
        {"Shift+Down then Shift+Up selects both rows left", 2, {{Qt::Key_Down, Shift}, {Qt::Key_Up, Shift}}, 2,
         {2, 3}},
        {"Up", 2, {{Qt::Key_Up}}, 1, {}},
        {"Up on the first row stays", 0, {{Qt::Key_Up}}, 0, {}},
        {"Shift+Up", 2, {{Qt::Key_Up, Shift}}, 1, {2}},
        {"Home", 3, {{Qt::Key_Home}}, 0, {}},
        {"Shift+Home selects up to the first row", 2, {{Qt::Key_Home, Shift}}, 0, {0, 1, 2}},
        {"End", 1, {{Qt::Key_End}}, 5, {}},
        {"Shift+End selects down to the last row", 2, {{Qt::Key_End, Shift}}, 5, {2, 3, 4, 5}},
        {"Shift+Home without a cursor gives every row the same state", -1, {{Qt::Key_Home, Shift}}, 0,
         {0, 1, 2, 3, 4, 5}},
        {"Space flips the current row's selection", 3, {{Qt::Key_Space}}, 3, {3}},
        {"Space twice", 3, {{Qt::Key_Space}, {Qt::Key_Space}}, 3, {}},
        {"Space without a cursor does nothing", -1, {{Qt::Key_Space}}, -1, {}},
        {"Esc clears the selection", 1, {{Qt::Key_Space}, {Qt::Key_Down}, {Qt::Key_Space}, {Qt::Key_Escape}}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window, so the list is refilled each time to keep a selection from
        // reaching the next case.
        list().Clear();
        addFiles(6);
        list().Current = c.current;
        // The anchor has to be a real row, so a case without a cursor gets 0 instead of -1.
        list().Anchor = qMax(0, c.current);
        m_main->Up();
        for (const KeyPress &k : c.keys)
            key(k.key, k.mods);
        EXPECT_EQ(list().Current, c.expectedCurrent);
        EXPECT_EQ(selectedIndexes(), c.selected);
        EXPECT_EQ(statusSelected(), QStringLiteral("Selected: %1 of 6").arg(c.selected.size()));
        if (c.expectedCurrent >= 0) {
            // Grid row 0 is the header, so element 2 sits in grid row 3.
            EXPECT_EQ(grid()->Row(), c.expectedCurrent + 1);
        }
    }
}

TEST_F(MainGridKeysTest, ShiftSpaceIsACommandNotASelectionFlip)
{
    addFiles(3);
    list().SetCurrent(1);
    m_main->Up();
    // Plain Space would have selected row 1 here, so an empty selection shows that Shift changes
    // the meaning of the key.
    key(Qt::Key_Space, Shift);
    EXPECT_TRUE(selectedIndexes().isEmpty());
}

TEST_F(MainGridKeysTest, EnterExecutesTheCurrentElement)
{
    addFiles(3);
    key(Qt::Key_Return); // no current element
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    list().SetCurrent(2);
    m_main->Up();
    key(Qt::Key_Return);
    // Qt reports the main Enter key and the keypad one as different keys. Each must open the
    // element once, hence two URLs.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(m_urls.Urls.size(), 2);
    const QUrl expected = QUrl::fromLocalFile(list().GetElement(2)->Items.front().Path);
    EXPECT_EQ(m_urls.Urls.at(0), expected);
    EXPECT_EQ(m_urls.Urls.at(1), expected);
}

TEST_F(MainGridKeysTest, DeleteRemovesTheSelectionOrTheCurrentRow)
{
    addFiles(5);
    list().SetCurrent(0);
    // The cursor stays on e0, outside the selection, to show that a selection takes precedence
    // over the current row.
    select({1, 3});
    key(Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList({"e0", "e2", "e4"}));
    EXPECT_EQ(grid()->RowCount(), 4);

    list().SetCurrent(1);
    m_main->Up();
    // Nothing is selected now, so the current row goes: index 1 of e0, e2, e4 is e2.
    key(Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList({"e0", "e4"}));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 2"));
}

TEST_F(MainGridKeysTest, PageKeysScrollWithoutMovingTheCursor)
{
    addFiles(100);
    list().SetCurrent(0);
    m_main->Up();
    const int page = grid()->VisibleRowCount();
    // Five PageDown presses must be enough to reach the end. With 18 visible rows they would lead
    // to 1 + 5 * 18 = 91, past the last possible top row, 101 - 18 = 83.
    ASSERT_GT(page, 17);
    ASSERT_EQ(grid()->TopRow(), 1);

    key(Qt::Key_PageDown);
    EXPECT_EQ(grid()->TopRow(), 1 + page);
    EXPECT_EQ(list().Current, 0);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(grid()->TopRow(), 101 - page); // the last row at the bottom
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid()->TopRow(), 101 - 2 * page);
    EXPECT_EQ(list().Current, 0);
    EXPECT_EQ(grid()->Row(), 1);

    // The next refresh brings the cursor row back into view.
    key(Qt::Key_Down);
    // The cursor goes from grid row 1 to 2, which lies above the view. The table scrolls only as
    // far as needed, so row 2 becomes the top one, not row 1.
    EXPECT_EQ(grid()->TopRow(), 2);
}

TEST_F(MainGridKeysTest, WheelScrollsAThirdOfTheVisibleRows)
{
    addFiles(100);
    list().SetCurrent(0);
    m_main->Up();
    const int visible = grid()->VisibleRowCount();
    // Whole-number division: 20 visible rows give a step of 6, and the top row then goes 1, 7, 19,
    // 13.
    const int step = visible / 3;

    wheel(-1);
    EXPECT_EQ(grid()->WheelStep(), step);
    EXPECT_EQ(grid()->TopRow(), 1 + step);
    wheel(-2);
    EXPECT_EQ(grid()->TopRow(), 1 + 3 * step);
    wheel(1);
    EXPECT_EQ(grid()->TopRow(), 1 + 2 * step);
    // Fifty notches are far more than the table holds, so this and the opposite turn check that
    // scrolling stops at both ends.
    wheel(-50);
    EXPECT_EQ(grid()->TopRow(), 101 - visible);
    wheel(50);
    EXPECT_EQ(grid()->TopRow(), 1);
    EXPECT_EQ(list().Current, 0);
    EXPECT_EQ(grid()->Row(), 1);
}

TEST_F(MainGridKeysTest, WheelStepIsAtLeastOne)
{
    addFiles(10);
    grid()->setFixedHeight(60); // a view of two rows
    // Lets the new height take effect before the visible rows are counted.
    QApplication::processEvents();
    ASSERT_LT(grid()->VisibleRowCount(), 3);
    wheel(-1);
    // Two visible rows divided by 3 give 0, which would leave the wheel without effect.
    EXPECT_EQ(grid()->WheelStep(), 1);
    EXPECT_EQ(grid()->TopRow(), 2);
}

TEST_F(MainGridKeysTest, CursorMovesScrollTheRowIntoView)
{
    addFiles(100);
    list().SetCurrent(0);
    m_main->Up();
    const int visible = grid()->VisibleRowCount();
    key(Qt::Key_End);
    EXPECT_EQ(grid()->TopRow(), 101 - visible);
    const QRect last = grid()->CellRect(0, 100);
    // The header and each row are 16 pixels high. With 20 visible rows the last one must end at 16
    // + 320 = 336, so it is shown in full and not cut off.
    EXPECT_EQ(last.y() + last.height(), 16 + 16 * visible);
    key(Qt::Key_Home);
    EXPECT_EQ(grid()->TopRow(), 1);
}

#include "moc_MainWindowFixture.cpp"
