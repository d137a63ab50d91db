// Up, the window's one refresh: the table's rows and cursor, the Settings
// tab's field states, the status line, the Assistant's disk number field,
// disk list, disk count and figures.
#include "MainWindowFixture.h"

#include "DiskGrid.h"
#include "InstalledLocalization.h"
#include "StringTable.h"

#include <QLineEdit>
#include <QStatusBar>

// Drives the main window through its fixture and checks what its widgets show after a refresh. The
// tests change the list, the settings or the language texts directly, then either call Up or use
// select, which brings the window up to date itself. Values such as Current therefore have to be
// set before the select or Up that is meant to show them. Element indexes start at 0, while row 0
// of the element table is the header, so element 150 sits on row 151.
class RefreshTest : public MainWindowTest {};

TEST_F(RefreshTest, AfterClearOnlyTheHeaderIsLeft)
{
    addFiles(4);
    select({1, 2});
    EXPECT_EQ(grid()->RowCount(), 5);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 2 of 4"));
    action("actClear")->trigger();
    EXPECT_EQ(grid()->RowCount(), 1);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 0"));
    EXPECT_EQ(named<QLabel>("_lblDiskCount")->text(), QStringLiteral("Disks count: 0"));
}

TEST_F(RefreshTest, StatusPanelFitsItsText)
{
    addFiles(12);
    select({0, 3, 5});
    const QString text = QStringLiteral("Selected: 3 of 12");
    ASSERT_EQ(statusSelected(), text);
    // The expected width is measured with the status bar's own font, so it holds for whatever font
    // the platform supplies.
    EXPECT_EQ(named<QLabel>("StatusPanel0")->width(), named<QStatusBar>("StatusBar")->fontMetrics().horizontalAdvance(text) + 10);
    // Equal minimum and maximum widths fix the panel's size, so the status bar layout can neither
    // stretch nor squeeze it.
    EXPECT_EQ(named<QLabel>("StatusPanel0")->minimumWidth(), named<QLabel>("StatusPanel0")->maximumWidth());
}

TEST_F(RefreshTest, TextsComeFromTheStringTable)
{
    addFiles(2);
    for (TLngItem &item : installedLocalization().items()) {
        if (item.Key == QLatin1String("Selected"))
            item.Text = QStringLiteral("Markiert");
        else if (item.Key == QLatin1String("Of"))
            item.Text = QStringLiteral("von");
        else if (item.Key == QLatin1String("DiskCount"))
            item.Text = QStringLiteral("Anzahl");
    }
    // Up has to look the texts up again: addFiles ran before the items were changed in place, and
    // nothing else tells the labels about it.
    m_main->Up();
    EXPECT_EQ(statusSelected(), QStringLiteral("Markiert: 0 von 2"));
    EXPECT_EQ(named<QLabel>("_lblDiskCount")->text(), QStringLiteral("Anzahl: 0"));
}

TEST_F(RefreshTest, SecondStatusPanelShowsTheCurrentElementAndKeepsItsText)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 1);
    list().Add(a);
    // One element with two paths, separated by a semicolon. No file "bx" is created here, yet its
    // name is still shown; an element with several paths appears as joined names, one with a
    // single path as the full path.
    list().Add(a + u';' + b + QStringLiteral("x"));
    list().SetCurrent(0);
    m_main->Up();
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), a);
    list().SetCurrent(1);
    m_main->Up();
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), QStringLiteral("a, bx"));
    // With no current element, the panel keeps the previous text instead of going blank.
    list().Current = -1;
    m_main->Up();
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), QStringLiteral("a, bx"));
}

TEST_F(RefreshTest, DiskNumberFieldShowsTheSharedDisk)
{
    addFiles(4);
    struct Case {
        const char *name;
        QList<int> disks; // per element
        QList<int> selected;
        int current;
        QString shown;
    };
    // A number appears when the selected elements share one disk numbered above 0. Disks 2, 2, 5
    // give an empty field, and so do 0, 0 and -2, -2, although those are equal. The current
    // element counts only when nothing is selected.
    const Case cases[] = {
        {"selected on different disks", {2, 2, 5, 0}, {0, 1, 2}, 3, QString()},
        {"all selected on disk 2", {2, 2, 2, 0}, {0, 1, 2}, 3, QStringLiteral("2")},
        {"nothing selected: the current element's disk", {1, 1, 1, 4}, {}, 3, QStringLiteral("4")},
        {"nothing selected and no current element", {1, 1, 1, 4}, {}, -1, QString()},
        {"selected elements on no disk", {0, 0, 3, 3}, {0, 1}, 2, QString()},
        {"selected elements larger than a disk", {-2, -2, 3, 3}, {0, 1}, 2, QString()},
        {"one selected element; the current one is not asked", {0, 7, 3, 3}, {1}, 2, QStringLiteral("7")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover 99 makes the empty cases meaningful: the field has to be cleared, not
        // merely left alone.
        named<QLineEdit>("edtSetDisk")->setText(QStringLiteral("99"));
        for (int i = 0; i < 4; ++i)
            list().GetElement(i)->DiskNo = c.disks.at(i);
        list().Current = c.current;
        select(c.selected);
        EXPECT_EQ(named<QLineEdit>("edtSetDisk")->text(), c.shown);
    }
}

TEST_F(RefreshTest, DiskTableCountAndList)
{
    addFiles(5);
    const int disks[] = {3, 1, 3, 0, 7};
    for (int i = 0; i < 5; ++i)
        list().GetElement(i)->DiskNo = disks[i];
    // Disk numbers were written straight into the elements, so Up must rebuild the disk table.
    // Disks 3, 1, 3, 0, 7 hold three distinct used numbers; 0 is no disk, and this table has no
    // header row.
    m_main->Up();
    EXPECT_EQ(list().UsedDiskCount, 3);
    EXPECT_EQ(named<TDiskGrid>("DiskGrid")->RowCount(), 3);
    EXPECT_EQ(named<QLabel>("_lblDiskCount")->text(), QStringLiteral("Disks count: 3"));
}

TEST_F(RefreshTest, FiguresForTheAssistantChart)
{
    // Sizes 100, 200, 100, 7: disk of 1000 bytes.
    addFiles({100, 200, 100, 7});
    struct Case {
        const char *name;
        QList<int> selected;
        int current;
        qint64 capacity;
        qint64 withCurrent;
        long double selectedBytes, currentBytes;
    };
    // withCurrent is the selected size after toggling the current element: 200 + 100 + 100 = 400
    // when it is not selected, 100 + 200 - 100 = 200 when it is. Without a current element its
    // size counts as -1, which gives a slightly negative fraction.
    const Case cases[] = {
        {"current element not selected", {1, 2}, 0, 1000, 400, 300, 100},
        {"current element among the selected", {0, 1}, 0, 1000, 200, 300, 100},
        {"no current element", {1}, -1, 1000, 0, 200, -1},
        {"a disk size of 0", {1, 2}, 0, 0, 400, 300, 100},
        {"thirds", {3}, 3, 3, 0, 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().DiskCapacity = c.capacity;
        list().Current = c.current;
        select(c.selected);
        EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().withCurrentBytes, c.withCurrent);
        // The comparison below is exact, so the division is done in long double and narrowed to
        // float once. A disk size of 0 gives 0 instead of a division by zero.
        const auto fraction = [&](long double bytes) {
            return c.capacity == 0 ? 0.0f : float(bytes / static_cast<long double>(c.capacity));
        };
        EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().selectedFraction, fraction(c.selectedBytes));
        EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().currentFraction, fraction(c.currentBytes));
        EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().withCurrentFraction, fraction(static_cast<long double>(c.withCurrent)));
    }
    EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().withCurrentFraction, 0.0f);
    list().DiskCapacity = 3;
    select({2, 3});
    list().Current = 3;
    m_main->Up();
    EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().withCurrentBytes, 100);
    // 100 + 7 bytes on a disk of 3 is about 35.67: fractions above 1 are passed on without a cap.
    EXPECT_EQ(named<TAssistantChart>("PaintBox_Assistant")->Figures().selectedFraction, float(107.0L / 3.0L));
}

TEST_F(RefreshTest, SettingsFieldStates)
{
    struct Case {
        int profile;
        bool unlimited;
        bool sizeReadOnly;
        bool countEnabled;
    };
    // The size field depends on the profile alone and the count field on the unlimited setting
    // alone; profile 5 appears with both settings to show this.
    const Case cases[] = {
        {0, true, true, false}, {3, false, true, true}, {4, true, true, false}, {5, false, false, true},
        {5, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << " " << c.unlimited);
        m_settings.DiskProfile = c.profile;
        m_settings.UnlimitedDisks = c.unlimited;
        m_main->Up();
        EXPECT_EQ(named<QLineEdit>("CDEdisksize")->isReadOnly(), c.sizeReadOnly);
        EXPECT_EQ(named<QLineEdit>("edtDisksCount")->isEnabled(), c.countEnabled);
    }
}

TEST_F(RefreshTest, CursorRowIsScrolledIntoView)
{
    addFiles(300);
    const int visible = grid()->VisibleRowCount();
    // Row 151 must start out of view, and row 11 must lie above the view after the first jump;
    // otherwise no scrolling would be tested.
    ASSERT_LT(visible, 100);
    list().SetCurrent(150);
    m_main->Up();
    EXPECT_EQ(grid()->Row(), 151);
    EXPECT_EQ(grid()->TopRow(), 152 - visible); // the cursor row is the last one shown
    list().SetCurrent(10);
    m_main->Up();
    EXPECT_EQ(grid()->TopRow(), 11);
    list().SetCurrent(20);
    m_main->Up();
    EXPECT_EQ(grid()->TopRow(), 11); // already visible: no scrolling
    // Without a cursor the view stays where it is.
    list().Current = -1;
    m_main->Up();
    EXPECT_EQ(grid()->TopRow(), 11);
}

TEST_F(RefreshTest, ShrinkingListKeepsTheViewInRange)
{
    addFiles(300);
    list().SetCurrent(299);
    m_main->Up();
    ASSERT_GT(grid()->TopRow(), 200);
    // Both ends are included, so elements 0 to 4 remain. The cursor moves from the deleted element
    // 299 to the last one left, on row 5, and the view returns to the first data row.
    list().DeleteRange(5, 299);
    m_main->Up();
    EXPECT_EQ(grid()->RowCount(), 6);
    EXPECT_EQ(grid()->TopRow(), 1);
    EXPECT_EQ(grid()->Row(), 5);
}

#include "moc_MainWindowFixture.cpp"
