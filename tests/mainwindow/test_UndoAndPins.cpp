// Undo and redo in the real window for every kind of change to the list, and
// a disk typed on the Assistant tab that becomes a pin the next run keeps.
#include "CustomDiskSize.h"
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <functional>

// Drives the main window with key presses, menu commands and the disk field, then checks the list
// they leave behind. described() turns the list into text, so a state before a change can be
// compared with the state after the change, its undo and its redo. Pins go through
// setDiskOnAssistant(): a disk number unchecks the element, and a later collating run must leave
// it where it is. Selection is not part of the text, so undo is held only to paths, check marks,
// disks and order.
class UndoAndPinsTest : public MainWindowTest {
public:
    // Every element as "paths|checked|disk", in list order.
    QStringList described()
    {
        QStringList out;
        for (const auto &e : list().Items)
            out << e->GetPaths() + (e->Checked ? QStringLiteral("|x|") : QStringLiteral("|-|"))
                       + QString::number(e->DiskNo);
        return out;
    }
    void setDiskOnAssistant(const QString &text)
    {
        named<QLineEdit>("edtSetDisk")->setText(text);
        named<QPushButton>("btnSetDisk")->click();
    }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

TEST_F(UndoAndPinsTest, UndoAndRedoEveryKindOfChange)
{
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    // The lambdas run later, inside the loop, so their indexes refer to the four elements built
    // there: 0 to 2 are single files and 3 is the group that "split" takes apart.
    const Case cases[] = {
        {"add", [this] { m_main->addPaths({makeFile(QStringLiteral("new"), 5)}); }},
        {"remove", [this] {
             select({1, 2});
             key(Qt::Key_D, Qt::ControlModifier);
         }},
        {"group", [this] {
             select({0, 2});
             key(Qt::Key_G, Qt::ControlModifier);
         }},
        {"split", [this] {
             select({3});
             key(Qt::Key_U, Qt::ControlModifier);
         }},
        {"check", [this] {
             // Nothing is selected here, so the key acts on the current element.
             list().SetCurrent(1);
             key(Qt::Key_C, Qt::ShiftModifier);
         }},
        {"set disk", [this] {
             select({0, 1});
             setDiskOnAssistant(QStringLiteral("5"));
         }},
        {"reset", [this] { key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"sort", [this] { key(Qt::Key_2, Qt::ControlModifier); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        addFiles({10, 20, 30});
        // A group of two as the fourth element, and disks set by hand.
        list().Add(makeFile(QStringLiteral("g1"), 1) + u';' + makeFile(QStringLiteral("g2"), 2));
        list().GetElement(0)->DiskNo = 2;
        list().GetElement(2)->DiskNo = 1;
        list().GetElement(2)->Checked = false;
        list().SelectNone();
        // The elements were edited directly and not by a command, so the window is brought up to
        // date before the starting state is taken.
        m_main->Up();
        const QStringList before = described();

        c.change();
        const QStringList after = described();
        // A change that did nothing would let the undo checks below pass without proving anything.
        ASSERT_NE(after, before);
        EXPECT_TRUE(action("actUndo")->isEnabled());

        undo();
        EXPECT_EQ(described(), before);
        // The grid has one row more than the list, the heading: four elements give five rows.
        EXPECT_EQ(grid()->RowCount(), list().Count() + 1);
        EXPECT_TRUE(action("actRedo")->isEnabled());
        redo();
        EXPECT_EQ(described(), after);
        // A second undo shows that redo made the step undoable again.
        undo();
        EXPECT_EQ(described(), before);
    }
}

TEST_F(UndoAndPinsTest, UndoReachesTheClearedListAndTheMenuOffersIt)
{
    addFiles(3);
    const QStringList before = described();
    // Clearing a changed list asks first; Discard lets it go on without a file being saved.
    SaveAnswer = TSaveChoice::Discard;
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(list().Count(), 0);
    undo();
    EXPECT_EQ(described(), before);

    // The Elements menu holds both commands.
    QMenu *elements = named<QMenu>("mniElements");
    ASSERT_NE(elements, nullptr);
    QStringList entries;
    // Only the first two entries are taken, so undo and redo must head the menu in this order.
    for (QAction *a : elements->actions().mid(0, 2))
        entries << a->objectName();
    EXPECT_EQ(entries, QStringList({"mniUndo", "mniRedo"}));
    // Redo clears it again.
    ASSERT_TRUE(action("actRedo")->isEnabled());
    redo();
    EXPECT_EQ(list().Count(), 0);
    EXPECT_FALSE(action("actRedo")->isEnabled());
}

TEST_F(UndoAndPinsTest, DiskTypedOnTheAssistantIsAPinThatCollatingKeeps)
{
    // With 10 bytes to a disk two of these fit (8) and a third does not (12).
    addFiles({4, 4, 4, 4});
    // Disks of 10 bytes: the custom size typed on the Settings tab.
    typeCustomDiskSize(m_main.get(), QStringLiteral("10"));
    ASSERT_EQ(list().DiskCapacity, 10);
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsAssistant"));

    const QImage unpinned = gridImage();
    select({3});
    // The other elements need only disks 1 and 2, so a 7 that survives the run can only be the
    // pin.
    setDiskOnAssistant(QStringLiteral("7"));
    EXPECT_EQ(list().GetElement(3)->DiskNo, 7);
    EXPECT_FALSE(list().GetElement(3)->Checked);
    EXPECT_EQ(m_main->statusBar()->currentMessage(),
              QStringLiteral("1 elements pinned to disk 7: unchecked, the next run keeps them there"));
    // The first picture had no selection; a highlighted row would make the pictures differ by
    // itself.
    list().SelectNone();
    m_main->Up();
    EXPECT_NE(gridImage(), unpinned); // the pinned row is marked

    key(Qt::Key_F9);
    const TElement *pinned = nullptr;
    // A run may reorder the list, so the element is found by name and not by its old index.
    for (const auto &e : list().Items)
        if (e->GetShortName() == QStringLiteral("e3"))
            pinned = e.get();
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->DiskNo, 7);
    EXPECT_FALSE(pinned->Checked);
    QList<int> others;
    for (const auto &e : list().Items)
        if (e.get() != pinned)
            others << e->DiskNo;
    // Three elements of 4 bytes remain: two fill disk 1 to 8 of 10, the third goes to disk 2.
    EXPECT_EQ(others, QList<int>({1, 1, 2}));

    // Disk 0 takes the pin away: the element is checked and placed by the next run.
    list().SelectNone();
    // SetCurrent() takes an index, so the pointer is turned back into a position in the list.
    list().SetCurrent(int(std::find_if(list().Items.begin(), list().Items.end(),
                                       [pinned](const auto &e) { return e.get() == pinned; })
                          - list().Items.begin()));
    m_main->Up();
    setDiskOnAssistant(QStringLiteral("0"));
    EXPECT_TRUE(pinned->Checked);
    EXPECT_EQ(m_main->statusBar()->currentMessage(),
              QStringLiteral("1 elements unpinned: checked again, the next run places them"));
}

TEST_F(UndoAndPinsTest, AutosetPinsToo)
{
    addFiles({4, 4});
    select({0, 1});
    named<QPushButton>("btnAutosetDisk")->click();
    // Each element ends in "|-|1" when unchecked on disk 1, so two matches mean both were pinned.
    EXPECT_EQ(described().join(u' ').count(QStringLiteral("|-|1")), 2);
    EXPECT_EQ(m_main->statusBar()->currentMessage(),
              QStringLiteral("2 elements pinned to disk 1: unchecked, the next run keeps them there"));
}

#include "moc_MainWindowFixture.cpp"
