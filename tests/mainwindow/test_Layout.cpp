// The main window's layout in the real window, offscreen: the panels placed
// from the stored ratio, showing and hiding the panels, the splitter slider
// with its appearance zone and its drag from the splitter.
#include "MainForm.h"
#include "MainWindowParts.h"
#include "MainGrid.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Width in pixels of Panel_Center. The side panels share what is left: a window 740 wide leaves
// 734 for both.
constexpr int Splitter = 6;

// Each test gets its own folder, settings and window. The window is declared after the folder and
// the settings it works with, so it is destroyed before them, and its writing at exit still finds
// both.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // An error prompt that a test did not expect makes it fail, with the messages in the output.
    void TearDown() override
    {
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    }

    // Called by the tests and not by SetUp(), so that a test can write settings.ini first or
    // choose another size. The ASSERT inside ends only this function.
    void open(int width = 740, int height = 600)
    {
        m_main = std::make_unique<TMain>(m_settings, m_dir.path());
        m_main->Prompts.Error = [this](QWidget *, const QString &message) { m_errors << message; };
        m_main->resize(width, height);
        m_main->show();
        // Geometry and mouse events mean something only once the window has been laid out and
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::processEvents(); // the language timer
    }

    QWidget *work() { return m_main->centralWidget(); }
    // The work area in its own coordinates, the system in which the geometry of the panels is
    // given.
    QRect whole() { return QRect(QPoint(0, 0), work()->size()); }

    // A mouse move of the window system at height y of the work area.
    void moveTo(int y, int x = 100)
    {
        // Sent to the native window, not to a widget, so the event is delivered as a real pointer
        // move would be. The point is therefore converted to window coordinates; a negative x lies
        // outside the window.
        QTest::mouseMove(m_main->windowHandle(), work()->mapTo(m_main.get(), QPoint(x, y)));
    }

    QTemporaryDir m_dir;
    // Shared with the window: tests change the ratio here and read back what the slider stored.
    TSettings m_settings;
    // Resetting it ends the program's window as at exit, which the saving test uses.
    std::unique_ptr<TMain> m_main;
    QStringList m_errors;
};

TEST_F(LayoutTest, RepositionDividesTheWidthByTheStoredRatio)
{
    // The left width is (window width - 6) * ratio / 1000, rounded to the nearest pixel and halves
    // to the even number. For 741 and 500 that is 735 / 2 = 367.5, giving 368; for 739 it is
    // 366.5, giving 366. Rounding halves upwards would break the second.
    struct Case {
        int windowWidth;
        int splitterPos;
        int leftWidth;
    };
    const Case cases[] = {
        {740, 500, 367},  // 734 / 2
        {741, 500, 368},  // 367.5 goes to the even 368
        {739, 500, 366},  // 366.5 goes to the even 366
        {740, 0, 0},
        {740, 1000, 734},
        {740, 733, 538},  // 538.022
        {420, 500, 207},
        {1000, 10, 10},   // 9.94
        {1000, 125, 124}, // 124.25
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " " << c.splitterPos);
        m_main->resize(c.windowWidth, 600);
        m_settings.SplitterPos = c.splitterPos;
        // Changing the number in the settings moves nothing by itself; the panels follow when they
        // are placed anew.
        testsupport::named<TWorkArea>(m_main.get(), "WorkArea")->reposition();
        const int w = work()->width();
        const int h = work()->height();
        // The expected widths assume a work area as wide as the window; a clamped or delayed
        // resize would stop here instead of producing misleading differences.
        ASSERT_EQ(w, c.windowWidth);
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->geometry(), QRect(0, 0, c.leftWidth, h));
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Center")->geometry(), QRect(c.leftWidth, 0, Splitter, h));
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Right")->geometry(),
                  QRect(c.leftWidth + Splitter, 0, w - Splitter - c.leftWidth, h));
    }
}

TEST_F(LayoutTest, WorkAreaLiesBetweenToolbarAndStatusLine)
{
    for (const QSize size : {QSize(740, 600), QSize(420, 300), QSize(1280, 900)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // The first round opens the window at its size, the later ones resize the same window, so
        // both ways to a size are covered.
        if (!m_main)
            open(size.width(), size.height());
        m_main->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(m_main->size(), size);
        EXPECT_EQ(testsupport::named<QToolBar>(m_main.get(), "_ToolBar")->height(), 45);
        EXPECT_EQ(testsupport::named<QStatusBar>(m_main.get(), "StatusBar")->height(), 19);
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the row
        // where the neighbour starts; right() below works the same way.
        EXPECT_EQ(testsupport::named<QToolBar>(m_main.get(), "_ToolBar")->geometry().bottom() + 1, work()->y());
        EXPECT_EQ(work()->geometry().bottom() + 1, testsupport::named<QStatusBar>(m_main.get(), "StatusBar")->y());
        EXPECT_EQ(testsupport::named<QStatusBar>(m_main.get(), "StatusBar")->geometry().bottom() + 1, size.height());
        // The panels span the work area: left, splitter and right side by side.
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->height(), work()->height());
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Right")->geometry().right() + 1, size.width());
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width() + Splitter + testsupport::named<QWidget>(m_main.get(), "Panel_Right")->width(), size.width());
        // The slider: full width, 16 high, just above the status line.
        EXPECT_EQ(testsupport::named<QSlider>(m_main.get(), "TrackBar1")->geometry(), QRect(0, work()->height() - 16, size.width(), 16));
        // Measured inside the parent panel, hence the origin at 0, 0: the grid fills the left
        // panel and the tabs fill the right one.
        EXPECT_EQ(testsupport::named<TMainGrid>(m_main.get(), "MainGrid")->geometry(), QRect(QPoint(0, 0), testsupport::named<QWidget>(m_main.get(), "Panel_Left")->size()));
        EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->geometry(), QRect(QPoint(0, 0), testsupport::named<QWidget>(m_main.get(), "Panel_Right")->size()));
    }
    // The second size in the loop is exactly this minimum, so none of the sizes was clamped.
    EXPECT_EQ(m_main->minimumSize(), QSize(420, 300));
}

TEST_F(LayoutTest, StoredSplitterPositionIsUsedUntilTheSliderMoves)
{
    testsupport::writeFile(m_dir.filePath(QStringLiteral("settings.ini")), "[view]\r\nsplitter=733\r\n");
    open();
    // The slider counts in hundredths and the setting in thousandths, so 733 shows as 73. Setting
    // the slider at start must not write back 730: the panel would then be 536 wide instead of
    // 538.
    EXPECT_EQ(testsupport::named<QSlider>(m_main.get(), "TrackBar1")->value(), 73);
    EXPECT_EQ(m_settings.SplitterPos, 733);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), 538);

    // A real move replaces the finer stored value by ten times the slider's, here 740.
    testsupport::named<QSlider>(m_main.get(), "TrackBar1")->setValue(74);
    EXPECT_EQ(m_settings.SplitterPos, 740);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), 543); // 543.16
}

TEST_F(LayoutTest, ShowingAndHidingThePanels)
{
    open();
    struct Step {
        const char *command; // "left" or "right"
        bool left, right, splitter, backdrop;
        // Where the visible panels lie: s = stretched over the work area, n = normal.
        char leftPlace, rightPlace;
    };
    // Each step starts from the state the previous one left, beginning with both panels shown, so
    // the order matters. A lone panel stretches, the splitter needs both panels, and the backdrop
    // appears when neither is left.
    const Step steps[] = {
        {"left", false, true, false, false, '-', 's'},
        {"right", false, false, false, true, '-', '-'},
        {"left", true, false, false, false, 's', '-'},
        {"right", true, true, true, false, 'n', 'n'},
        {"right", true, false, false, false, 's', '-'},
        {"right", true, true, true, false, 'n', 'n'},
    };
    // At the default ratio of 500 the left panel is 734 / 2 = 367 wide; the right one starts at
    // 367 + 6 = 373.
    const QRect normalLeft(0, 0, 367, work()->height());
    const QRect normalRight(373, 0, 367, work()->height());
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->geometry(), normalLeft);
    EXPECT_FALSE(testsupport::named<QLabel>(m_main.get(), "_BackLabel")->isVisible());
    EXPECT_TRUE(testsupport::named<QWidget>(m_main.get(), "Panel_Center")->isVisible());
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << &s - steps);
        const bool left = QByteArray(s.command) == "left";
        (left ? testsupport::named<QAction>(m_main.get(), "actShowLeftPanel") : testsupport::named<QAction>(m_main.get(), "actShowRightPanel"))->trigger();
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->isVisible(), s.left);
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Right")->isVisible(), s.right);
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Center")->isVisible(), s.splitter);
        EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_BackLabel")->isVisible(), s.backdrop);
        EXPECT_EQ(testsupport::named<QAction>(m_main.get(), "actShowLeftPanel")->isChecked(), s.left);
        EXPECT_EQ(testsupport::named<QAction>(m_main.get(), "actShowRightPanel")->isChecked(), s.right);
        // A dash marks a hidden panel, whose geometry is of no interest.
        if (s.leftPlace != '-') {
            EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->geometry(), s.leftPlace == 's' ? whole() : normalLeft);
        }
        if (s.rightPlace != '-') {
            EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Right")->geometry(), s.rightPlace == 's' ? whole() : normalRight);
        }
        if (s.backdrop) {
            EXPECT_EQ(testsupport::named<QLabel>(m_main.get(), "_BackLabel")->geometry(), whole());
        }
    }
}

TEST_F(LayoutTest, StretchedPanelKeepsTheWholeAreaWhenTheWindowResizes)
{
    open();
    testsupport::named<QAction>(m_main.get(), "actShowRightPanel")->trigger();
    m_main->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->geometry(), whole());
    // With one panel hidden the ratio must not be applied, or the stretched panel would shrink and
    // leave a gap.
    testsupport::named<QSlider>(m_main.get(), "TrackBar1")->setValue(20);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->geometry(), whole());
}

TEST_F(LayoutTest, BackdropShowsTheProductNameInLargeGrayLetters)
{
    open();
    // The label exists while both panels are shown, so its looks can be read without hiding them
    // first.
    const QLabel *backdrop = testsupport::named<QLabel>(m_main.get(), "_BackLabel");
    EXPECT_EQ(backdrop->text(), QStringLiteral("Tessapart"));
    EXPECT_EQ(backdrop->alignment(), Qt::AlignCenter);
    EXPECT_EQ(backdrop->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(backdrop->font().pixelSize(), 96);
    EXPECT_TRUE(backdrop->font().bold());
    EXPECT_TRUE(backdrop->font().underline());
    EXPECT_EQ(backdrop->palette().color(QPalette::WindowText), QColor(Qt::gray));
    EXPECT_FALSE(backdrop->autoFillBackground());
}

TEST_F(LayoutTest, SliderAppearsInTheThreeRowsAboveTheStatusLine)
{
    open();
    // The height of the work area is also the row where the status line begins, in the coordinates
    // moveTo() takes.
    const int statusTop = work()->height();
    QSlider *slider = testsupport::named<QSlider>(m_main.get(), "TrackBar1");
    struct Step {
        int rowsAbove; // pointer's distance above the status line (1 = the row just above it)
        bool visible;
    };
    // Visible when the window opens; gone at the first move above it.
    EXPECT_TRUE(slider->isVisible());
    // Showing and hiding have different limits. A hidden slider appears within 3 rows of the
    // status line, but a visible one stays up to row 16, its own height, and goes at 17. The
    // result at a row thus depends on the steps before it: 4 leaves the slider hidden only because
    // 17 has just hidden it.
    const Step steps[] = {
        {17, false}, // above the slider
        {4, false},  {3, true}, {16, true}, // over the slider's top row it stays
        {1, true},   {17, false}, {2, true}, {40, false}, {1, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.rowsAbove);
        moveTo(statusTop - s.rowsAbove);
        EXPECT_EQ(slider->isVisible(), s.visible);
    }
}

TEST_F(LayoutTest, FocusedSliderStaysAndPointerOutsideChangesNothing)
{
    open();
    // Keyboard focus takes effect only in an active window, and the next checks depend on it.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    const int statusTop = work()->height();
    QSlider *slider = testsupport::named<QSlider>(m_main.get(), "TrackBar1");

    moveTo(statusTop - 2);
    ASSERT_TRUE(slider->isVisible());
    slider->setFocus();
    // The same move hides an unfocused slider, as the end of the test shows; here the focus alone
    // keeps it.
    moveTo(statusTop - 100);
    EXPECT_TRUE(slider->isVisible());

    // Takes the focus away, so from now on only the pointer's position can keep the slider
    // visible.
    testsupport::named<TMainGrid>(m_main.get(), "MainGrid")->setFocus();
    // Outside every window of the application nothing happens.
    moveTo(statusTop - 100, -300);
    EXPECT_TRUE(slider->isVisible());
    moveTo(statusTop - 100);
    EXPECT_FALSE(slider->isVisible());
}

TEST_F(LayoutTest, DraggingFromTheSplitterMovesTheSlider)
{
    open();
    QWidget *splitter = testsupport::named<QWidget>(m_main.get(), "Panel_Center");
    QSlider *slider = testsupport::named<QSlider>(m_main.get(), "TrackBar1");
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    moveTo(50); // hides the slider
    ASSERT_FALSE(slider->isVisible());
    EXPECT_EQ(splitter->cursor().shape(), Qt::SizeHorCursor);

    // The press on the splitter has to bring up the slider that was just hidden and hand it the
    // focus; the mouse events still go to the splitter.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(3, 50));
    EXPECT_TRUE(slider->isVisible());
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_EQ(slider->value(), 50); // the press alone does not move the thumb

    // The thumb follows the mouse across the window; each step places the panels.
    const auto dragTo = [&](int windowX) {
        // The target is given in window coordinates and converted anew on each call, because the
        // splitter itself moves with the panels during the drag.
        QTest::mouseMove(splitter, splitter->mapFrom(m_main.get(), QPoint(windowX, 100)));
    };
    // Positions beyond the window's edge end at the limit of the range, 0 here and 100 further
    // down.
    dragTo(-200);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(m_settings.SplitterPos, 0);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), 0);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Center")->x(), 0);

    int last = 0;
    // The exact thumb value for a given x depends on the style's slider, so the loop demands only
    // that it grows, and derives the ratio and the width from the value found.
    for (int x : {100, 300, 500}) {
        dragTo(x);
        EXPECT_GT(slider->value(), last) << x;
        last = slider->value();
        EXPECT_EQ(m_settings.SplitterPos, slider->value() * 10);
        // Rounds as the window does: nearbyint sends halves to the even number in the default
        // rounding mode.
        EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), int(std::nearbyint(734.0 * slider->value() / 100.0))) << x;
    }
    dragTo(2000);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), 734);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Right")->width(), 0);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, splitter->mapFrom(m_main.get(), QPoint(2000, 100)));

    // The keys move the focused slider too.
    QTest::keyClick(slider, Qt::Key_Left);
    // One key press takes the slider from 100 to 99, hence 990.
    EXPECT_EQ(m_settings.SplitterPos, 990);
    EXPECT_EQ(testsupport::named<QWidget>(m_main.get(), "Panel_Left")->width(), 727); // 726.66
}

TEST_F(LayoutTest, SplitterPositionIsSavedAtExit)
{
    open();
    testsupport::named<QSlider>(m_main.get(), "TrackBar1")->setValue(30);
    // Destroying the window is what the test takes for the exit; the file is read only afterwards.
    m_main.reset();
    const QByteArray ini = testsupport::readFile(m_dir.filePath(QStringLiteral("settings.ini")));
    EXPECT_TRUE(ini.contains("splitter=300")) << ini.toStdString();
}

TEST_F(LayoutTest, ClosingSelectsTheResultTab)
{
    open();
    // Starting on another tab makes the check after closing telling. The window can still be asked
    // then, as close() hides it and the fixture keeps the object.
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->currentIndex(), 2); // Assistant at start
    m_main->close();
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->currentIndex(), 0);
}

TEST_F(LayoutTest, TabsInTheirOrder)
{
    open();
    // Fatal, because the pages are then fetched by index; other tests rely on these indexes, with
    // 0 as the result page.
    ASSERT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->count(), 3);
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->widget(0), testsupport::named<QWidget>(m_main.get(), "tbsResult"));
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->widget(1), testsupport::named<QWidget>(m_main.get(), "tbsSettings"));
    EXPECT_EQ(testsupport::named<QTabWidget>(m_main.get(), "PageControl1")->widget(2), testsupport::named<QWidget>(m_main.get(), "tbsAssistant"));
    // The range of 0 to 100 goes with the factor of ten between the slider and the stored ratio.
    EXPECT_EQ(testsupport::named<QSlider>(m_main.get(), "TrackBar1")->minimum(), 0);
    EXPECT_EQ(testsupport::named<QSlider>(m_main.get(), "TrackBar1")->maximum(), 100);
    EXPECT_EQ(testsupport::named<QSlider>(m_main.get(), "TrackBar1")->tickPosition(), QSlider::NoTicks);
}

} // namespace
