// The Assistant tab driven in the real main window, offscreen: the chart's
// bars and the disk list's rows by their painted pixels, "Set to:",
// "Autoset", resetting and unchecking disk numbers.
#include "AssistantChart.h"
#include "DiskGrid.h"
#include "MainForm.h"
#include "MainWindowParts.h"
#include "MainGrid.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// The tests compare these shades exactly with painted pixels, so a colour changed in the chart or
// the disk list must be changed here as well. The greens and the red serve both widgets; the first
// three are used for chart bars only.
const QColor PaleGrey(0xE4, 0xED, 0xED);
const QColor GreyBlue(0xC6, 0xD7, 0xD7);
const QColor SteelBlue(0x77, 0xAA, 0xBB);
const QColor PaleGreen(0xC0, 0xDC, 0xC0);
const QColor BrightGreen(0x80, 0xEE, 0x80);
const QColor LightRed(0xEE, 0x80, 0x80);

// Top of the bar of a chart row (0 disk size, 1 selection, 2 current, 3 total):
// rows start at 8 and are 38 apart; the bar itself spans y + 14 to y + 33.
int barTop(int bar)
{
    // Bar 3, for example, gives 8 + 114 = 122, so its frame lines lie at y = 136 and y = 155. The
    // tests sample at barTop + 32, here 154, the last row of the fill above the lower frame line.
    return 8 + 38 * bar;
}

// Fixture that gives each test its own folder, settings and shown window with the Assistant tab in
// front. Tests change the element list directly, call Up() to bring the widgets into line with it,
// then read pixels, labels or disk numbers back.
class AssistantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp keeps the test body from running, so no test goes on without its
        // folder or without an exposed window.
        ASSERT_TRUE(m_dir.isValid());
        m_main = std::make_unique<TMain>(m_settings, m_dir.path());
        // Set before the window is shown, so that messages raised during start-up are collected as
        // well. They land in m_errors, which TearDown expects to find empty.
        m_main->Prompts.Error = [this](QWidget *, const QString &message) { m_errors << message; };
        m_main->resize(740, 600);
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::processEvents(); // the language timer
        testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->setCurrentWidget(testsupport::named<QWidget>(m_main.get(), "tbsAssistant"));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // A message no test asked for fails the test here, even if all of its own checks passed.
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
        // Members are destroyed in reverse order of declaration, so m_errors would go before
        // m_main. The error handler writes to m_errors through the captured this, so the window
        // has to be gone first.
        m_main.reset();
    }

    // Hands out the window's own list, not a copy. Changes made through it are followed by
    // m_main->Up() wherever a test then looks at the widgets.
    TElements &list() { return m_main->Elements(); }

    // Adds real files of the given sizes (named a0, a1, ... in list order),
    // measures them and refreshes the window with the given disk size.
    void addFiles(const QList<qint64> &sizes, qint64 capacity)
    {
        // Numbering starts at 0 on each call while list().Add appends, so a test that calls this
        // more than once clears the list first. The files of the earlier call are then simply
        // written again.
        for (int i = 0; i < sizes.size(); ++i) {
            const QString path = m_dir.filePath(QStringLiteral("files/a%1").arg(i));
            testsupport::writeFile(path, QByteArray(sizes.at(i), 'x'));
            list().Add(path);
        }
        // The sizes have to be measured before Up(), since the bars and the disk rows are drawn
        // from size over disk capacity. The capacity is in bytes, which lets tests use tiny disks
        // of 1000 bytes.
        list().CalcSizes();
        list().DiskCapacity = capacity;
        m_main->Up();
    }

    QImage chart()
    {
        // Pending layout and resize events are handled first, so that the picture has the chart's
        // final width. Positions in the image match widget coordinates as long as the device pixel
        // ratio is 1.
        QApplication::processEvents();
        return testsupport::named<TAssistantChart>(m_main.get(), "PaintBox_Assistant")->grab().toImage();
    }

    QImage grid()
    {
        QApplication::processEvents();
        // Only the viewport is taken, so x = 0 is the first column of the rows themselves and
        // neither a frame nor the scroll bar shifts the columns being checked.
        return testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->viewport()->grab().toImage();
    }

    QList<int> diskNumbers()
    {
        // The numbers come in the list's present order, so after a sort an index stands for
        // another element than before.
        QList<int> numbers;
        for (const auto &element : list().Items)
            numbers << element->DiskNo;
        return numbers;
    }

    QStringList names()
    {
        QStringList result;
        for (const auto &element : list().Items)
            result << element->Items.front().Name().toString();
        return result;
    }

    // Declared first and therefore destroyed last: the folder with the test files outlives the
    // window and the settings.
    QTemporaryDir m_dir;
    TSettings m_settings;
    std::unique_ptr<TMain> m_main;
    QStringList m_errors;
};

// ---- Chart ---------------------------------------------------------------

TEST_F(AssistantTest, ChartBarsAtTheThresholds)
{
    // The current element alone makes bar 4 (no selection): its fraction is the
    // element's size over the disk size, stored in single precision.
    struct Case {
        qint64 bytes;
        QColor colour;
        // Whether the fill reaches the right end of the bar, not just its left end.
        bool full;
    };
    const Case cases[] = {
        {900, PaleGreen, false},   // 0.9f lies just below 0.9
        {950, BrightGreen, false},
        {1000, BrightGreen, true}, // exactly full
        {1001, LightRed, true},    // above: the bar stays full
    };
    addFiles({900, 950, 1000, 1001}, 1000);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // All four files stay in the list; only the current one changes from pass to pass, so each
        // pass shows the share of a single file.
        list().SetCurrent(i);
        m_main->Up();
        const QImage image = chart();
        const int w = image.width();
        const int y = barTop(3) + 32;
        // The frame's side lines are at x = 8 and x = w - 9, so 9 and w - 10 are the first and
        // last columns inside. The left one shows the colour, the right one tells whether the bar
        // is full.
        EXPECT_EQ(image.pixelColor(9, y), cases[i].colour);
        // Comparing the match with the flag tests both outcomes in one line: at 950 of 1000 bytes
        // the right end must not have the fill colour, at 1000 and 1001 it must.
        EXPECT_EQ(image.pixelColor(w - 10, y) == cases[i].colour, cases[i].full);
        // Bar 3, the current element up to 100 %, is steel blue, above it light red.
        EXPECT_EQ(image.pixelColor(9, barTop(2) + 32), cases[i].bytes > 1000 ? LightRed : SteelBlue);
    }
}

TEST_F(AssistantTest, ChartFramesAndDiskSizeBar)
{
    addFiles({100}, 1000);
    const QImage image = chart();
    const int w = image.width();
    // The chart lies one pixel inside its panel on the left and on the right, hence the 2.
    EXPECT_EQ(w, testsupport::named<QWidget>(m_main.get(), "tbsAssistant")->width() - 2);
    for (int bar = 0; bar < 4; ++bar) {
        SCOPED_TRACE(bar);
        const int y = barTop(bar);
        EXPECT_EQ(image.pixelColor(8, y + 20), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w - 9, y + 20), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w / 2, y + 14), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w / 2, y + 33), QColor(Qt::black));
        // One pixel further out must not be black, which pins the right and lower frame lines to
        // their exact places instead of merely finding black somewhere near them.
        EXPECT_NE(image.pixelColor(w - 8, y + 20), QColor(Qt::black));
        EXPECT_NE(image.pixelColor(w / 2, y + 34), QColor(Qt::black));
    }
    // The disk-size bar is always full.
    EXPECT_EQ(image.pixelColor(9, barTop(0) + 32), PaleGrey);
    EXPECT_EQ(image.pixelColor(w - 10, barTop(0) + 32), PaleGrey);
}

TEST_F(AssistantTest, SelectionBarIsGreyBlueUpToFullAndLightRedAbove)
{
    addFiles({600, 401}, 1000);
    // Taken while nothing is selected, so the bar is empty and this pixel shows what an unfilled
    // part looks like.
    const QColor background = chart().pixelColor(9, barTop(1) + 32);
    list().GetElement(0)->IsSelected = true;
    m_main->Up();
    QImage image = chart();
    const int w = image.width();
    EXPECT_EQ(image.pixelColor(9, barTop(1) + 32), GreyBlue);
    // 600 of 1000 bytes fill 60 % of the bar, so its right end still shows the background.
    EXPECT_EQ(image.pixelColor(w - 10, barTop(1) + 32), background);

    list().GetElement(1)->IsSelected = true; // 1001 bytes on a 1000-byte disk
    m_main->Up();
    image = chart();
    EXPECT_EQ(image.pixelColor(9, barTop(1) + 32), LightRed);
    EXPECT_EQ(image.pixelColor(w - 10, barTop(1) + 32), LightRed);
}

TEST_F(AssistantTest, BarWidthsRoundHalvesToEven)
{
    // A chart 272 wide leaves 256 pixels for a bar. With a disk of 512,000
    // bytes, 201,000 selected bytes fill 100.5 pixels and 203,000 fill 101.5:
    // both halves go to the even neighbour, 100 and 102.
    struct Case {
        qint64 bytes;
        int width;
    };
    // Rounding halves up would give 101 for the first case and 1 for the last, whose 0.5 pixel
    // must become 0; cutting off would give 101 for the second. As 201/512 and 203/512 are exact
    // in single precision, the halves really are halves.
    const Case cases[] = {{201000, 100}, {203000, 102}, {200000, 100}, {1000, 0}};
    QList<qint64> sizes;
    for (const Case &c : cases)
        sizes << c.bytes;
    addFiles(sizes, 512000);
    // Sized by hand, past the layout. The later calls of Up() must leave this width alone, which
    // the assertion on the image width in the loop makes sure of.
    testsupport::named<TAssistantChart>(m_main.get(), "PaintBox_Assistant")->resize(272, 167);
    const QColor background = chart().pixelColor(20, barTop(1) + 32);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        // Exactly one element is selected in each pass; the assignment also takes back the
        // selection of the pass before.
        for (int k = 0; k < list().Count(); ++k)
            list().GetElement(k)->IsSelected = k == i;
        m_main->Up();
        const QImage image = chart();
        ASSERT_EQ(image.width(), 272);
        const int y = barTop(1) + 32;
        int filled = 0;
        // Counts fill pixels from the first column right of the frame line. A fill of 100 covers x
        // = 8 to 107, of which 99 are visible here; the column under the line is added back below.
        while (9 + filled < image.width() && image.pixelColor(9 + filled, y) == GreyBlue)
            ++filled;
        // x = 8 lies under the frame line; the fill starts there.
        EXPECT_EQ(filled + (cases[i].width > 0 ? 1 : 0), cases[i].width);
        // With a width of 0 the position 8 + 0 would be the frame line itself, not background, so
        // this check is left out.
        if (cases[i].width > 0) {
            EXPECT_EQ(image.pixelColor(8 + cases[i].width, y), background);
        }
    }
}

TEST_F(AssistantTest, WithoutCurrentElementBarsTwoToFourAreEmpty)
{
    addFiles({500}, 1000);
    // -1 stands for no current element. Nothing is selected either, so the selection bar has to be
    // empty too.
    list().Current = -1;
    m_main->Up();
    const QImage image = chart();
    // The chart starts at (1, 1) in the panel, and grab() paints child widgets too, so (2, 2) is a
    // pixel of the chart's margin, outside all bars.
    const QColor background = testsupport::named<QFrame>(m_main.get(), "Panel_Assistant")->grab().toImage().pixelColor(2, 2);
    for (int bar = 1; bar < 4; ++bar)
        EXPECT_EQ(image.pixelColor(9, barTop(bar) + 32), background) << bar;
}

// A disk size of 0 gives no share to divide by. The element is both current and selected, so the
// three lower bars would have something to show; they must stay empty while the disk-size bar is
// still full.
TEST_F(AssistantTest, ZeroDiskSizeDrawsEmptyBars)
{
    addFiles({500}, 0);
    list().SetCurrent(0);
    list().GetElement(0)->IsSelected = true;
    m_main->Up();
    const QImage image = chart();
    const QColor background = image.pixelColor(image.width() / 2, 2);
    EXPECT_EQ(image.pixelColor(9, barTop(0) + 32), PaleGrey);
    for (int bar = 1; bar < 4; ++bar)
        EXPECT_EQ(image.pixelColor(9, barTop(bar) + 32), background) << bar;
}

TEST(AssistantChart, PercentHasTwoDecimalsAndNoGrouping)
{
    // The decimal point follows the system's locale, so the expected texts are put together with
    // it and hold under any regional setting.
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(TAssistantChart::Percent(0.9f), QStringLiteral("90") + point + QStringLiteral("00"));
    EXPECT_EQ(TAssistantChart::Percent(0.993f), QStringLiteral("99") + point + QStringLiteral("30"));
    // The argument is a fraction, so 12.5 means 1250 %. It is above a thousand to show that no
    // grouping sign is put in.
    EXPECT_EQ(TAssistantChart::Percent(12.5f), QStringLiteral("1250") + point + QStringLiteral("00"));
    EXPECT_EQ(TAssistantChart::Percent(0.0f), QStringLiteral("0") + point + QStringLiteral("00"));
    // A tiny negative share, about -0.0000000002, rounds to zero and must be written without a
    // minus sign.
    EXPECT_EQ(TAssistantChart::Percent(-1.0f / 4699500000.0f), QStringLiteral("0") + point + QStringLiteral("00"));
}

// ---- Disk list -----------------------------------------------------------

TEST_F(AssistantTest, DiskRowsColouredByFilling)
{
    // Disks 1 to 4 filled to 90 %, 95 %, exactly 100 % and above.
    addFiles({900, 950, 1000, 1001}, 1000);
    // Each element gets a disk of its own, so the filling of a row is the size of one file over
    // 1000.
    for (int i = 0; i < 4; ++i)
        list().GetElement(i)->DiskNo = i + 1;
    m_main->Up();
    ASSERT_EQ(testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->RowCount(), 4);
    // The thresholds match those of the chart: 900 of 1000 is still pale green, exactly full is
    // bright green, and one byte more turns the row red.
    const QColor expected[] = {PaleGreen, BrightGreen, BrightGreen, LightRed};
    const QImage image = grid();
    const int w = image.width();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int top = row * TDiskGrid::RowHeight;
        // Inset by one pixel: outline on the second and last-but-one columns and rows.
        EXPECT_EQ(image.pixelColor(1, top + 10), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w - 2, top + 10), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w / 2, top + 1), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(w / 2, top + 18), QColor(Qt::black));
        EXPECT_NE(image.pixelColor(0, top + 10), QColor(Qt::black));
        EXPECT_NE(image.pixelColor(w - 1, top + 10), QColor(Qt::black));
        // Sampled close to the right edge: the colour covers the whole row whatever the filling,
        // unlike a chart bar, whose length shows the share. At 90 % this pixel is coloured too.
        EXPECT_EQ(image.pixelColor(w - 4, top + 10), expected[row]);
        EXPECT_EQ(image.pixelColor(2, top + 2), expected[row]);
    }
    EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_lblDiskCount")->text(), QStringLiteral("Disks count: 4"));
}

TEST_F(AssistantTest, NoDisksGiveOneEmptyFramedRow)
{
    addFiles({100}, 1000);
    // The added file keeps disk number 0 and so makes no disk. The grid still reports one row to
    // draw its frame, while the label counts 0, so RowCount() must not be taken for the number of
    // disks.
    EXPECT_EQ(testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->RowCount(), 1);
    const QImage image = grid();
    const QColor base = testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->palette().color(QPalette::Base);
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() - 2, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() / 2, 10), base);
    EXPECT_EQ(image.pixelColor(1, 30), base); // nothing below the one row
    EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_lblDiskCount")->text(), QStringLiteral("Disks count: 0"));
}

TEST_F(AssistantTest, DiskListScrollsWhenRowsDoNotFit)
{
    QList<qint64> sizes;
    for (int i = 0; i < 30; ++i)
        sizes << 10;
    addFiles(sizes, 1000);
    for (int i = 0; i < 30; ++i)
        list().GetElement(i)->DiskNo = i + 1;
    m_main->Up();
    TDiskGrid *grid = testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid");
    ASSERT_EQ(grid->RowCount(), 30);
    // Whole rows only, by integer division; a row cut off at the bottom does not count as visible.
    const int visible = grid->viewport()->height() / TDiskGrid::RowHeight;
    // If the viewport ever had room for all 30 rows there would be nothing to scroll, and the
    // checks below would prove nothing.
    ASSERT_LT(visible, 30);
    // The scroll bar counts in rows, not pixels, so its value is also the index of the top row.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 30 - visible);
    grid->verticalScrollBar()->setValue(30 - visible);
    EXPECT_EQ(grid->TopRow(), 30 - visible);
    // The list must not be a stop on the way through the window with the Tab key.
    EXPECT_EQ(grid->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(AssistantTest, ResizingTheTabWidensGridChartAndEdit)
{
    for (const int width : {740, 420, 1200}) {
        SCOPED_TRACE(width);
        m_main->resize(width, 600);
        QApplication::processEvents();
        // The expected geometry is worked out from the width the tab really got, not from the one
        // asked for, since the window's own frame and other parts take some of it.
        const int tab = testsupport::named<QWidget>(m_main.get(), "tbsAssistant")->width();
        EXPECT_EQ(testsupport::named<QFrame>(m_main.get(), "Panel_Assistant")->geometry(), QRect(0, 0, tab, 169));
        EXPECT_EQ(testsupport::named<TAssistantChart>(m_main.get(), "PaintBox_Assistant")->geometry(), QRect(1, 1, tab - 2, 167));
        EXPECT_EQ(testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->geometry(), QRect(0, 266, tab, testsupport::named<QWidget>(m_main.get(), "tbsAssistant")->height() - 266));
        const QRect edit = testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->geometry();
        EXPECT_EQ(edit.left(), 170);
        // QRect::right() is left + width - 1, hence the + 1. The edit ends 10 pixels before the
        // tab's edge, but its end never moves left of 170, its own start, so its width cannot go
        // negative.
        EXPECT_EQ(edit.right() + 1, qMax(170, tab - 10));
        EXPECT_EQ(testsupport::named<QPushButton>(m_main.get(), "btnAutosetDisk")->geometry(), QRect(8, 201, 75, 25));
        EXPECT_EQ(testsupport::named<QPushButton>(m_main.get(), "btnSetDisk")->geometry(), QRect(89, 202, 75, 24));
    }
}

// ---- Set to: and Autoset -------------------------------------------------

TEST_F(AssistantTest, SetToAppliesToSelectionElseCurrentElseNothing)
{
    struct Case {
        const char *name;
        QList<int> selected;
        int current;
        QList<int> expected;
    };
    // In the first case element 1 is current but not selected and keeps 0: as soon as there is a
    // selection, the current element no longer counts.
    const Case cases[] = {
        {"selection", {0, 2}, 1, {7, 0, 7}},
        {"current only", {}, 1, {0, 7, 0}},
        {"neither", {}, -1, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the files of the next case would be appended to those of the last one, and
        // the expected lists would be too short.
        list().Clear();
        addFiles({10, 20, 30}, 1000);
        for (int i : c.selected)
            list().GetElement(i)->IsSelected = true;
        list().Current = c.current;
        m_main->Up();
        testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("7"));
        testsupport::named<QPushButton>(m_main.get(), "btnSetDisk")->click();
        EXPECT_EQ(diskNumbers(), c.expected);
    }
}

TEST_F(AssistantTest, SetToReadsTheLeadingDigits)
{
    struct Case {
        QString text;
        int expected; // the disk number the selected element ends up with
    };
    // Reading stops at the first character that is no digit, so "5x9" gives 5 while "x9" and an
    // empty text give 0. The 0 is applied like any other number and takes the element off its
    // disk.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("0"), 0},
        {QStringLiteral("12"), 12},
        {QStringLiteral("007"), 7},
        {QStringLiteral("5x9"), 5},
        {QStringLiteral("x9"), 0},
        {QStringLiteral("2147483647"), INT_MAX},
        // Beyond the 32-bit range: refused, the number stays 3.
        {QStringLiteral("2147483648"), 3},
        {QStringLiteral("99999999999999999999"), 3},
    };
    addFiles({10}, 1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starting each pass from 3 tells a refused text, which leaves the 3, from one read as 0.
        list().GetElement(0)->DiskNo = 3;
        list().GetElement(0)->IsSelected = true;
        testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(c.text);
        testsupport::named<QAction>(m_main.get(), "actSetDisk")->trigger();
        EXPECT_EQ(list().GetElement(0)->DiskNo, c.expected);
    }
}

TEST_F(AssistantTest, SetDiskEditTakesDigitsOnly)
{
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->clear();
    // Real key strokes go through the edit's input filter: the letter, the minus sign and the
    // space are dropped, leaving 42.
    QTest::keyClicks(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk"), QStringLiteral("4a-2 "));
    EXPECT_EQ(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->text(), QStringLiteral("42"));
}

TEST_F(AssistantTest, SetToSortsAgainOnlyForASelectionInDiskOrder)
{
    addFiles({10, 20, 30}, 1000);
    // All numbers are still 0, so sorting by disk keeps the order in which the files were added.
    list().Sort(smDiskAsc);
    ASSERT_EQ(names(), QStringList({"a0", "a1", "a2"}));

    list().GetElement(0)->IsSelected = true;
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("7"));
    testsupport::named<QAction>(m_main.get(), "actSetDisk")->trigger();
    // The list sorted itself again: a0 now has 7 and moves behind the two elements with 0.
    EXPECT_EQ(names(), QStringList({"a1", "a2", "a0"}));

    // The current element alone: no new sort.
    list().SelectNone();
    list().SetCurrent(0); // a1
    m_main->Up();
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("9"));
    testsupport::named<QAction>(m_main.get(), "actSetDisk")->trigger();
    EXPECT_EQ(names(), QStringList({"a1", "a2", "a0"}));
    // a1 has 9 and still stands in front of 0 and 7, which would not be so after another sort by
    // disk.
    EXPECT_EQ(diskNumbers(), QList<int>({9, 0, 7}));

    // Another sort mode is left alone.
    list().Sort(smNameAsc);
    // In name order this is a2. It gets 1, below the 7 and 9 of the others, so a sort by disk
    // would move it to the front; the unchanged names show that none took place.
    list().GetElement(2)->IsSelected = true;
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("1"));
    testsupport::named<QAction>(m_main.get(), "actSetDisk")->trigger();
    EXPECT_EQ(names(), QStringList({"a0", "a1", "a2"}));
}

TEST_F(AssistantTest, SetToSevenBesideDisksOneAndTwoListsThreeRows)
{
    addFiles({100, 200, 300, 400}, 1000);
    list().GetElement(0)->DiskNo = 1;
    list().GetElement(1)->DiskNo = 2;
    list().GetElement(2)->IsSelected = true;
    list().GetElement(3)->IsSelected = true;
    m_main->Up();
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("7"));
    testsupport::named<QPushButton>(m_main.get(), "btnSetDisk")->click();
    ASSERT_EQ(testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->RowCount(), 3);
    QList<int> numbers;
    for (int i = 0; i < 3; ++i)
        numbers << list().GetDisk(i)->Number;
    // Disks are listed by ascending number, and the gap from 3 to 6 makes no empty rows.
    EXPECT_EQ(numbers, QList<int>({1, 2, 7}));
    // The two selected files of 300 and 400 bytes share disk 7; at 700 of 1000 its row, the third,
    // is pale green.
    EXPECT_EQ(list().GetDisk(2)->UsedBytes, 700);
    const QImage image = grid();
    EXPECT_EQ(image.pixelColor(image.width() - 4, 2 * TDiskGrid::RowHeight + 10), PaleGreen);
    EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_lblDiskCount")->text(), QStringLiteral("Disks count: 3"));
    EXPECT_EQ(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->text(), QStringLiteral("7"));
}

TEST_F(AssistantTest, AutosetTakesTheFirstGapThenTheNext)
{
    addFiles({10, 20, 30, 40}, 1000);
    // Disks 1 and 3 are taken, so the first free number is 2, not one past the highest.
    list().GetElement(0)->DiskNo = 1;
    list().GetElement(1)->DiskNo = 3;
    m_main->Up();

    list().GetElement(2)->IsSelected = true;
    testsupport::named<QPushButton>(m_main.get(), "btnAutosetDisk")->click();
    EXPECT_EQ(diskNumbers(), QList<int>({1, 3, 2, 0}));

    // Element 2 would otherwise still be selected and get a new number as well. With 1, 2 and 3 in
    // use, the next free one is 4.
    list().SelectNone();
    list().GetElement(3)->IsSelected = true;
    testsupport::named<QAction>(m_main.get(), "actAutosetDisk")->trigger();
    EXPECT_EQ(diskNumbers(), QList<int>({1, 3, 2, 4}));
}

TEST_F(AssistantTest, AutosetAppliesToSelectionElseCurrentElseNothing)
{
    struct Case {
        const char *name;
        QList<int> selected;
        int current;
        QList<int> expected;
    };
    // Disks 1 and 2 exist (elements 3 and 4), so the first free number is 3.
    const Case cases[] = {
        {"selection", {0, 1}, 2, {3, 3, 0, 1, 2}},
        {"current only", {}, 2, {0, 0, 3, 1, 2}},
        {"neither", {}, -1, {0, 0, 0, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        // The free number is looked up once for the whole selection: both selected elements get 3,
        // not 3 and 4.
        addFiles({10, 20, 30, 40, 50}, 1000);
        list().GetElement(3)->DiskNo = 1;
        list().GetElement(4)->DiskNo = 2;
        for (int i : c.selected)
            list().GetElement(i)->IsSelected = true;
        list().Current = c.current;
        m_main->Up();
        testsupport::named<QAction>(m_main.get(), "actAutosetDisk")->trigger();
        EXPECT_EQ(diskNumbers(), c.expected);
    }
}

TEST_F(AssistantTest, AutosetWithNoDisksGivesOne)
{
    addFiles({10}, 1000);
    list().SetCurrent(0);
    m_main->Up();
    testsupport::named<QAction>(m_main.get(), "actAutosetDisk")->trigger();
    // Elements with number 0 do not count as being on a disk, so counting starts at 1.
    EXPECT_EQ(diskNumbers(), QList<int>({1}));
}

TEST_F(AssistantTest, EnterInTheEditSetsAndReturnsToTheTableWhenEntryBeganThere)
{
    addFiles({10, 20}, 1000);
    list().GetElement(1)->IsSelected = true;
    m_main->Up();
    m_main->activateWindow();
    // A widget has the keyboard focus only in the active window; without waiting for it, the focus
    // checks below would fail for no fault of the tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));

    // Entry that began in the table: back to the table, the flag cleared on leaving.
    testsupport::named<TAssistantPage>(m_main.get(), "tbsAssistant")->beginDiskEntry(5);
    // No text is typed here: the 5 handed to beginDiskEntry is already in the edit, and Return
    // alone gives it to the selected element.
    QTest::keyClick(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk"), Qt::Key_Return);
    EXPECT_EQ(diskNumbers(), QList<int>({0, 5}));
    EXPECT_TRUE(testsupport::named<TMainGrid>(m_main.get(), "MainGrid")->hasFocus());
    EXPECT_FALSE(testsupport::named<TAssistantPage>(m_main.get(), "tbsAssistant")->diskEntryFromTable());

    // Entry begun in the edit itself: the focus stays.
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setFocus();
    testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->setText(QStringLiteral("6"));
    // Key_Enter is the key on the number pad, Key_Return above the main one; both must set the
    // number.
    QTest::keyClick(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk"), Qt::Key_Enter);
    EXPECT_EQ(diskNumbers(), QList<int>({0, 6}));
    EXPECT_TRUE(testsupport::named<QLineEdit>(m_main.get(), "edtSetDisk")->hasFocus());
}

TEST_F(AssistantTest, LeavingTheEditClearsTheTableEntryFlag)
{
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    testsupport::named<TAssistantPage>(m_main.get(), "tbsAssistant")->beginDiskEntry(0);
    // Moving the focus away ends the entry without Enter. If the flag stayed set, a later Enter
    // typed in the edit itself would send the focus to the table.
    testsupport::named<QPushButton>(m_main.get(), "btnSetDisk")->setFocus();
    EXPECT_FALSE(testsupport::named<TAssistantPage>(m_main.get(), "tbsAssistant")->diskEntryFromTable());
}

// ---- Reset and uncheck ---------------------------------------------------

TEST_F(AssistantTest, ResetAllAssignedDisksClearsEveryNumber)
{
    // The third file has no bytes. After the reset it holds DiskEmpty instead of 0, and like 0
    // this does not count as a disk.
    addFiles({10, 20, 0}, 1000);
    list().GetElement(0)->DiskNo = 4;
    list().GetElement(0)->Checked = false; // a fixed disk goes too
    list().GetElement(1)->DiskNo = 2;
    list().GetElement(2)->DiskNo = 1;
    m_main->Up();
    testsupport::named<QAction>(m_main.get(), "actResetDisksSets")->trigger();
    EXPECT_EQ(diskNumbers(), QList<int>({0, 0, DiskEmpty}));
    EXPECT_EQ(testsupport::named<TDiskGrid>(m_main.get(), "DiskGrid")->RowCount(), 1);
    EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_lblDiskCount")->text(), QStringLiteral("Disks count: 0"));
}

TEST_F(AssistantTest, UncheckElementsWithAssignedDisk)
{
    addFiles({10, 20, 30, 40}, 1000);
    list().GetElement(0)->DiskNo = 2;
    list().GetElement(2)->DiskNo = 1;
    // This element is unchecked and has no disk, so it shows that the command only takes check
    // marks away; element 1, without a disk, keeps its own.
    list().GetElement(3)->Checked = false;
    m_main->Up();
    testsupport::named<QAction>(m_main.get(), "actUncheckWithDisk")->trigger();
    QList<bool> checked;
    for (const auto &element : list().Items)
        checked << element->Checked;
    EXPECT_EQ(checked, QList<bool>({false, true, false, false}));
    // Unchecking leaves the disk numbers themselves as they were.
    EXPECT_EQ(diskNumbers(), QList<int>({2, 0, 1, 0}));
}

// ---- Elements of the tab -------------------------------------------------

TEST_F(AssistantTest, TabElementsInTheirFixedOrder)
{
    QStringList order;
    // Serves both as the filter and as the expected order, so an element that is missing, doubled
    // or out of place makes the comparison fail, while elements of other tabs are passed over.
    const QStringList wanted = {"tbsAssistant", "Panel_Assistant", "PaintBox_Assistant", "Bevel1",
                                "lblSetDisk", "btnSetDisk", "btnAutosetDisk", "edtSetDisk",
                                "Bevel2", "_lblDiskCount", "DiskGrid"};
    for (QObject *element : m_main->LocalizedElements())
        if (wanted.contains(element->objectName()))
            order << element->objectName();
    EXPECT_EQ(order, wanted);
    EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "lblSetDisk")->text(), QStringLiteral("Set disk number for selected:"));
    EXPECT_EQ(testsupport::named<QPushButton>(m_main.get(), "btnSetDisk")->text(), QStringLiteral("Set to:"));
    EXPECT_EQ(testsupport::named<QPushButton>(m_main.get(), "btnAutosetDisk")->text(), QStringLiteral("Autoset"));
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->tabText(2), QStringLiteral("Assistant"));
    EXPECT_TRUE(testsupport::named<QFrame>(m_main.get(), "Panel_Assistant")->property("panel").toBool());
}

} // namespace
