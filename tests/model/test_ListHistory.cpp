// Undo and redo of every kind of change to the element list, on real files:
// each step restores paths, groups, check marks, disk numbers and order
// exactly, and "modified" follows the saved state.
#include "ListHistory.h"
#include "ListSnapshot.h"
#include "TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One element as "paths|checked|disk".
QStringList describe(const TElements &list)
{
    QStringList out;
    for (const auto &e : list.Items)
        out << e->GetPaths() + (e->Checked ? QStringLiteral("|x|") : QStringLiteral("|-|")) + QString::number(e->DiskNo);
    return out;
}

// The members are public because the lambdas in kChanges, which stand outside the class, call p()
// and select() on the fixture handed to them.
class ListHistoryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"A", "B", "C", "D"})
            testsupport::writeFile(p(name), QByteArray(10, 'x'));
        for (const char *name : {"A", "B", "C", "D"})
            m_list.Add(p(name));
        // B starts unchecked and on disk 2 while the others keep what Add gave them. An undo that
        // put back default values instead of the recorded ones would then show up in describe().
        m_list.GetElement(1)->DiskNo = 2;
        m_list.GetElement(1)->Checked = false;
    }
    QString p(const QString &name) const { return m_dir.path() + u'/' + name; }
    void select(std::initializer_list<int> indexes)
    {
        // Clearing first makes the selection exactly the given indexes, whatever an earlier step
        // left selected.
        m_list.SelectNone();
        for (int i : indexes)
            m_list.GetElement(i)->IsSelected = true;
    }

    QTemporaryDir m_dir;
    TElements m_list;
};

struct Change {
    const char *name;
    std::function<void(ListHistoryTest &, TElements &)> apply;
};

// The parameter is an index into kChanges rather than the row itself, so the test has to name the
// row through SCOPED_TRACE for a failure to be readable.
class EveryChange : public ListHistoryTest, public ::testing::WithParamInterface<int> {};

// A row must alter something describe() prints, that is paths, check mark, disk number or order; a
// change it cannot see would fail the ASSERT_NE in the test below.
const Change kChanges[] = {
    {"add", [](ListHistoryTest &t, TElements &l) {
         testsupport::writeFile(t.p("E"), "e");
         l.Add(t.p("E"));
     }},
    {"remove", [](ListHistoryTest &, TElements &l) { l.DeleteRange(1, 2); }},
    {"group", [](ListHistoryTest &t, TElements &l) {
         t.select({0, 2, 3});
         l.GroupSelected();
     }},
    {"split", [](ListHistoryTest &t, TElements &l) {
         // Grouping A with D and splitting them again has to leave a visible difference, or the
         // test would have nothing to undo.
         t.select({0, 3});
         l.GroupSelected();
         l.UngroupSelected();
     }},
    {"check", [](ListHistoryTest &, TElements &l) { l.ToggleCheck(0, false); }},
    {"set disk", [](ListHistoryTest &, TElements &l) { l.GetElement(3)->DiskNo = 7; }},
    {"reset", [](ListHistoryTest &, TElements &l) { l.ResetDisks(false); }},
    {"sort", [](ListHistoryTest &, TElements &l) { l.Sort(smNameDesc); }},
    {"clear", [](ListHistoryTest &, TElements &l) { l.Clear(); }},
};

TEST_P(EveryChange, UndoRestoresAndRedoRepeats)
{
    const Change &change = kChanges[GetParam()];
    SCOPED_TRACE(change.name);
    // The history takes the list as it stands here as its first state, so it has to be built
    // before the change. The change is then made on the list directly, and the history learns of
    // it through record().
    TListHistory history(m_list);
    const QStringList before = describe(m_list);
    EXPECT_FALSE(history.modified());

    change.apply(*this, m_list);
    const QStringList after = describe(m_list);
    ASSERT_NE(after, before);
    EXPECT_TRUE(history.record(m_list));
    EXPECT_TRUE(history.modified());
    // A refused record must not add a step either: after the one undo below, canUndo() is already
    // false.
    EXPECT_FALSE(history.record(m_list)); // nothing new

    ASSERT_TRUE(history.undo(m_list));
    EXPECT_EQ(describe(m_list), before);
    EXPECT_FALSE(history.modified());
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());

    ASSERT_TRUE(history.redo(m_list));
    EXPECT_EQ(describe(m_list), after);
    EXPECT_TRUE(history.modified());
    EXPECT_FALSE(history.canRedo());

    // The disk table is rebuilt from the restored elements.
    m_list.CalcDisks();
    EXPECT_TRUE(m_list.Stale);
}

// Range leaves out its upper end, so nine rows give the indexes 0 to 8. A row added to kChanges is
// picked up without touching this line.
INSTANTIATE_TEST_SUITE_P(ListHistory, EveryChange, ::testing::Range(0, int(std::size(kChanges))));

TEST_F(ListHistoryTest, MeasuringIsNoStepAndUndoKeepsTheMeasure)
{
    TListHistory history(m_list);
    m_list.CalcSizes();
    // The history's first state was taken before the list was measured. Sizes make no step of
    // their own, yet undoing the later check must leave A's 10 bytes in place rather than bring
    // back the unmeasured state.
    EXPECT_FALSE(history.record(m_list));
    EXPECT_FALSE(history.modified());
    m_list.ToggleCheck(0, false);
    EXPECT_TRUE(history.record(m_list));
    ASSERT_TRUE(history.undo(m_list));
    EXPECT_EQ(m_list.GetElement(0)->Bytes, 10);
    EXPECT_TRUE(m_list.GetElement(0)->Checked);
}

TEST_F(ListHistoryTest, SavedStateAndANewChangeAfterUndo)
{
    TListHistory history(m_list);
    m_list.ToggleCheck(0, false);
    history.record(m_list);
    // Three states follow each other: A checked, A unchecked (saved here), then C unchecked too.
    // One undo lands on the saved state; a second goes past it, which counts as modified although
    // the list is back where it began.
    history.markSaved();
    EXPECT_FALSE(history.modified());
    m_list.ToggleCheck(2, false);
    history.record(m_list);
    EXPECT_TRUE(history.modified());

    ASSERT_TRUE(history.undo(m_list)); // back at the saved state
    EXPECT_FALSE(history.modified());
    ASSERT_TRUE(history.undo(m_list)); // before it
    EXPECT_TRUE(history.modified());
    EXPECT_EQ(describe(m_list).first(), p("A") + QStringLiteral("|x|0"));

    // A new change drops what could be redone.
    m_list.GetElement(3)->DiskNo = 4;
    // The list stands at the first state with two states ahead of it. Recording drops both, so the
    // redo fails and leaves disk 4 in place.
    EXPECT_TRUE(history.record(m_list));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(m_list));
    EXPECT_EQ(m_list.GetElement(3)->DiskNo, 4);
}

TEST_F(ListHistoryTest, UndoIsBoundedAndResetForgets)
{
    TListHistory history(m_list);
    for (int i = 0; i < TListHistory::MaxSteps + 5; ++i) {
        // Disk numbers 1 to MaxSteps + 5 are recorded one by one. As MaxSteps undos remain, the
        // oldest state kept is number (MaxSteps + 5) - MaxSteps = 5; the starting state and
        // numbers 1 to 4 have been dropped.
        m_list.GetElement(0)->DiskNo = i + 1;
        history.record(m_list);
    }
    int steps = 0;
    while (history.undo(m_list))
        ++steps;
    EXPECT_EQ(steps, TListHistory::MaxSteps);
    EXPECT_EQ(m_list.GetElement(0)->DiskNo, 5);

    history.reset(m_list);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.modified());
}

// Every field an undo must give back, of every element and item.
QStringList describeAll(const TElements &list)
{
    QStringList out;
    for (const auto &e : list.Items) {
        QString line = QStringLiteral("%1 %2 %3%4%5%6%7 %8 %9 [%10] part %11/%12@%13 of %14 %15:")
                           .arg(e->Bytes).arg(e->DiskNo).arg(e->Checked).arg(e->Deleted).arg(e->Missing)
                           .arg(e->Expanded).arg(e->IsSelected).arg(e->SizeTie).arg(e->Unreadable)
                           .arg(e->Part.Number).arg(e->Part.Of).arg(e->Part.Offset).arg(e->Part.WholeBytes)
                           .arg(e->Part.WholeName);
        for (const TItem &item : e->Items)
            line += QStringLiteral(" {%1|%2|%3|%4|%5|%6}")
                        .arg(item.Path, item.Name().toString()).arg(item.Bytes).arg(item.Attributes)
                        .arg(item.FoundBytes).arg(item.Only ? item.Only->Files.size() : -1);
        out << line;
    }
    return out;
}

// Elements of every kind, plain and not: a measured list with a group, a
// missing path, a file part named apart from its path, a folder holding only
// some files and a folder not read in full. A change of disk numbers only
// shares the rows of paths with the state before; undo and redo give back
// every field.
TEST_F(ListHistoryTest, EveryKindOfElementComesBackWhole)
{
    m_list.Add(p("A") + u';' + p("B"));
    m_list.Add(p("gone"));
    // Measuring comes before the fields set by hand, because a measure writes Bytes and Unreadable
    // itself. The indexes below count on the order of adding: 0 to 3 from SetUp, the group at 4,
    // the missing path at 5 and, once added, the folder at 6.
    m_list.CalcSizes();
    m_list.GetElement(0)->Expanded = true;
    m_list.GetElement(2)->IsSelected = true;
    m_list.GetElement(3)->SizeTie = 12;
    TElement &part = *m_list.GetElement(4);
    part.Part = TFilePart{2, 3, 4096, 10000, QStringLiteral("B")};
    part.Items.front().SetName(QStringLiteral("B.002"));
    m_list.GetElement(5)->Unreadable = m_dir.path();
    m_list.Add(m_dir.path());
    m_list.GetElement(6)->Items.front().Only = std::make_shared<const TItemFiles>(TItemFiles{{QStringLiteral("A")}});
    const QStringList before = describeAll(m_list);

    TListHistory history(m_list);
    for (const auto &e : m_list.Items)
        e->DiskNo = 9;
    EXPECT_TRUE(history.record(m_list));
    const QStringList after = describeAll(m_list);
    ASSERT_TRUE(history.undo(m_list));
    EXPECT_EQ(describeAll(m_list), before);
    ASSERT_TRUE(history.redo(m_list));
    EXPECT_EQ(describeAll(m_list), after);

    // A changed own name or partial folder is a change of measures or content as before.
    m_list.GetElement(4)->Items.front().SetName(QStringLiteral("B.003"));
    EXPECT_FALSE(history.record(m_list));
    m_list.GetElement(6)->Items.front().Only.reset();
    EXPECT_TRUE(history.record(m_list));
}

TEST(ListSnapshot, ADiskChangeSharesThePathsAndAMeasureDoesNot)
{
    QTemporaryDir dir;
    TElements list;
    for (const char *name : {"a", "b", "c"}) {
        testsupport::writeFile(dir.filePath(QString::fromLatin1(name)), QByteArray(5, 'x'));
        list.Add(dir.filePath(QString::fromLatin1(name)));
    }
    const TListSnapshot first = TListSnapshot::of(list);
    list.GetElement(1)->DiskNo = 3;
    // Handing over the earlier snapshot lets the new one reuse its rows of paths. Disk numbers are
    // kept apart from those rows, so changing one does not force a copy.
    const TListSnapshot disks = TListSnapshot::of(list, &first);
    EXPECT_TRUE(disks.sharesPathsWith(first));
    // The two snapshots hold different disk numbers for b, so they cannot both match the list.
    EXPECT_FALSE(disks.sameContent(list) && first.sameContent(list));
    list.CalcSizes();
    const TListSnapshot measured = TListSnapshot::of(list, &disks);
    EXPECT_FALSE(measured.sharesPathsWith(disks));
    EXPECT_TRUE(measured.sameMeasures(list));
    EXPECT_FALSE(disks.sameMeasures(list));
    // A measure alters the rows but not the content, so the older snapshot still matches in
    // content while it no longer matches in measures.
    EXPECT_TRUE(disks.sameContent(list));
}

} // namespace
