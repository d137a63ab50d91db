// Undo and redo of every kind of change to the element list, on real files:
// each step restores paths, groups, check marks, disk numbers and order
// exactly, and "modified" follows the saved state.
#include "ListHistory.h"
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

class ListHistoryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"A", "B", "C", "D"})
            testsupport::writeFile(p(name), QByteArray(10, 'x'));
        for (const char *name : {"A", "B", "C", "D"})
            m_list.Add(p(name));
        m_list.GetElement(1)->DiskNo = 2;
        m_list.GetElement(1)->Checked = false;
    }
    QString p(const QString &name) const { return m_dir.path() + u'/' + name; }
    void select(std::initializer_list<int> indexes)
    {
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

class EveryChange : public ListHistoryTest, public ::testing::WithParamInterface<int> {};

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
    TListHistory history(m_list);
    const QStringList before = describe(m_list);
    EXPECT_FALSE(history.modified());

    change.apply(*this, m_list);
    const QStringList after = describe(m_list);
    ASSERT_NE(after, before);
    EXPECT_TRUE(history.record(m_list));
    EXPECT_TRUE(history.modified());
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

INSTANTIATE_TEST_SUITE_P(ListHistory, EveryChange, ::testing::Range(0, int(std::size(kChanges))));

TEST_F(ListHistoryTest, MeasuringIsNoStepAndUndoKeepsTheMeasure)
{
    TListHistory history(m_list);
    m_list.CalcSizes();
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
    EXPECT_TRUE(history.record(m_list));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(m_list));
    EXPECT_EQ(m_list.GetElement(3)->DiskNo, 4);
}

TEST_F(ListHistoryTest, UndoIsBoundedAndResetForgets)
{
    TListHistory history(m_list);
    for (int i = 0; i < TListHistory::MaxSteps + 5; ++i) {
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

} // namespace
