// Grouping selected elements into one and splitting groups back, on real files.
#include "Elements.h"
#include "TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

// Drives GroupSelected and UngroupSelected of a TElements list over real files, because whether a
// path exists on disk decides an element's Missing and Checked values. A test fills the list
// through build, sets the state it wants to see kept or reset, runs the operation and compares
// names() with the expected order. SetUp makes files for eight single-letter names, so a name such
// as "gone" stands for a missing path. The paths that build adds and names() cuts back share the
// temporary folder as their prefix, which keeps the expectations short.
class Grouping : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"A", "B", "C", "D", "E", "X", "Y", "Z"})
            writeFile(p(name), "data");
    }

    QString p(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Adds one element per text (";" makes a group) and selects those at the
    // given indices.
    void build(const QStringList &texts, const std::vector<int> &selected = {})
    {
        for (const QString &text : texts) {
            QStringList paths;
            // The folder goes in front of each piece, not of the whole text: "X;Y" becomes
            // "<dir>/X;<dir>/Y".
            for (const QString &name : text.split(u';'))
                paths.append(p(name));
            m_list.Add(paths.join(u';'));
        }
        // Indices match the texts only while these are distinct, since Add skips a path that is
        // already in the list.
        for (int i : selected)
            m_list.GetElement(i)->IsSelected = true;
    }

    // Each element as its item names joined by ";".
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < m_list.Count(); ++i) {
            QStringList items;
            // The extra 1 drops the slash after the folder.
            for (const TItem &item : m_list.GetElement(i)->Items)
                items.append(item.Path.mid(m_dir.path().size() + 1));
            out.append(items.join(u';'));
        }
        return out;
    }

    QTemporaryDir m_dir;
    TElements m_list;
};

} // namespace

TEST_F(Grouping, SelectedElementsBecomeOneGroupAtTheEnd)
{
    build({"A", "B", "C", "D", "E"}, {1, 3});
    // These values must not reach the group, so they differ from the expected ones. They are set
    // before the sort, while index 1 is still B and index 3 is D.
    m_list.GetElement(1)->Checked = false;
    m_list.GetElement(1)->DiskNo = 4;
    m_list.GetElement(3)->Bytes = 99;
    // The order becomes E, D, C, B, A and the selection moves with its elements, so the group
    // reads "D;B" and not "B;D".
    m_list.Sort(smNameDesc);
    // Cleared after the setup, so that the true value below comes from GroupSelected.
    m_list.Stale = false;

    EXPECT_TRUE(m_list.GroupSelected());
    EXPECT_EQ(names(), (QStringList{"E", "C", "A", "D;B"}));
    // Five elements less two selected plus one group leaves four, so the new group is at index 3.
    EXPECT_EQ(m_list.Current, 3);
    EXPECT_EQ(m_list.SortMode, smNone);
    EXPECT_TRUE(m_list.Stale);
    const TElement *group = m_list.GetElement(3);
    EXPECT_TRUE(group->Checked);
    EXPECT_FALSE(group->Missing);
    EXPECT_FALSE(group->IsSelected);
    EXPECT_FALSE(group->Expanded);
    EXPECT_EQ(group->DiskNo, 0);
    EXPECT_EQ(group->Bytes, -1);
    EXPECT_EQ(m_list.GetSelectedCount(), 0);
}

TEST_F(Grouping, GroupsMergeTheirPathsInListOrder)
{
    build({"X;Y", "A", "Z"}, {0, 2});
    EXPECT_TRUE(m_list.GroupSelected());
    EXPECT_EQ(names(), (QStringList{"A", "X;Y;Z"}));
    // The group's two paths and Z end up as three items on one level; groups do not nest.
    EXPECT_EQ(m_list.GetElement(1)->ItemCount(), 3);
}

TEST_F(Grouping, AMissingPathMakesTheGroupMissingAndUnchecked)
{
    build({"A", "gone", "B"}, {0, 1});
    EXPECT_TRUE(m_list.GroupSelected());
    EXPECT_EQ(names(), (QStringList{"B", "A;gone"}));
    EXPECT_TRUE(m_list.GetElement(1)->Missing);
    EXPECT_FALSE(m_list.GetElement(1)->Checked);
}

TEST_F(Grouping, FewerThanTwoSelectedChangesNothing)
{
    // None and one are the counts just below the smallest that can be grouped.
    for (const std::vector<int> &selected : {std::vector<int>{}, std::vector<int>{1}}) {
        m_list.Clear();
        build({"A", "B", "C"}, selected);
        m_list.SetCurrent(2);
        m_list.SortMode = smNameAsc;
        m_list.Stale = false;
        EXPECT_FALSE(m_list.GroupSelected());
        EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(m_list.Current, 2);
        EXPECT_EQ(m_list.SortMode, smNameAsc);
        EXPECT_FALSE(m_list.Stale);
    }
}

TEST_F(Grouping, UngroupTheCurrentGroupWhenNothingIsSelected)
{
    build({"A", "X;Y;Z", "B"});
    // The pieces must not inherit these values: below they are checked and have disk number 0.
    m_list.GetElement(1)->Checked = false;
    m_list.GetElement(1)->DiskNo = 3;
    m_list.SetCurrent(1);
    m_list.Anchor = 1;
    m_list.SortMode = smSizeDesc;
    m_list.Stale = false;

    EXPECT_TRUE(m_list.UngroupSelected());
    EXPECT_EQ(names(), (QStringList{"A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(m_list.SortMode, smNone);
    EXPECT_TRUE(m_list.Stale);
    EXPECT_EQ(m_list.Current, 1); // where Pack puts it: the anchor
    // A and B keep indices 0 and 1, so the three pieces take 2 to 4.
    for (int i = 2; i < 5; ++i) {
        const TElement *piece = m_list.GetElement(i);
        EXPECT_TRUE(piece->Checked) << i;
        EXPECT_FALSE(piece->Missing) << i;
        EXPECT_FALSE(piece->IsSelected) << i;
        EXPECT_EQ(piece->DiskNo, 0) << i;
        EXPECT_EQ(piece->Bytes, -1) << i;
    }
}

TEST_F(Grouping, UngroupWithNothingToSplitChangesNothing)
{
    struct Case {
        const char *name;
        std::vector<int> selected;
        int current;
    };
    // In the last case the cursor is on the group "X;Y", yet the selection of A and B decides, and
    // it holds nothing to split.
    const Case cases[] = {
        {"cursor on a single element", {}, 0},
        {"no cursor", {}, -1},
        {"only single elements selected", {0, 1}, 2},
    };
    for (const Case &c : cases) {
        m_list.Clear();
        build({"A", "B", "X;Y"}, c.selected);
        m_list.SetCurrent(c.current);
        m_list.SortMode = smNameAsc;
        m_list.Stale = false;
        EXPECT_FALSE(m_list.UngroupSelected()) << c.name;
        EXPECT_EQ(names(), (QStringList{"A", "B", "X;Y"})) << c.name;
        EXPECT_EQ(m_list.SortMode, smNameAsc) << c.name;
        EXPECT_FALSE(m_list.Stale) << c.name;
    }
}

TEST_F(Grouping, UngroupSplitsEverySelectedGroupInListOrder)
{
    // The unsplit A, D and E move up first, then the pieces follow group by group: X, Y from the
    // first, and B, C, gone from the second.
    build({"X;Y", "A", "B;C;gone", "D", "E"}, {0, 2, 3});
    m_list.SetCurrent(4); // a selection wins over the cursor
    EXPECT_TRUE(m_list.UngroupSelected());
    EXPECT_EQ(names(), (QStringList{"A", "D", "E", "X", "Y", "B", "C", "gone"}));
    EXPECT_TRUE(m_list.GetElement(1)->IsSelected); // single elements are left alone
    // Missing is worked out per piece: "gone" is unchecked while C, from the same group, stays
    // checked.
    EXPECT_FALSE(m_list.GetElement(7)->Checked);
    EXPECT_TRUE(m_list.GetElement(7)->Missing);
    EXPECT_TRUE(m_list.GetElement(6)->Checked);
}

TEST_F(Grouping, GroupThenUngroupGivesTheSinglePathsBack)
{
    build({"A", "B", "C"}, {0, 1, 2});
    ASSERT_TRUE(m_list.GroupSelected());
    EXPECT_EQ(names(), QStringList{"A;B;C"});
    // Nothing is selected any more, so this relies on GroupSelected having left the cursor on the
    // new group.
    EXPECT_TRUE(m_list.UngroupSelected());
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

// A name with ";" or blanks around it is one path in a group and stays one
// path when the group is split.
TEST_F(Grouping, UngroupKeepsNamesWithSemicolonsWhole)
{
    writeFile(p(QStringLiteral("semi;colon")), "data");
    writeFile(p(QStringLiteral(" padded ")), "data");
    m_list.Add(p(QStringLiteral("A")));
    // AddPath takes its text as one path, whereas Add would split it at the ";".
    m_list.AddPath(p(QStringLiteral("semi;colon")));
    m_list.AddPath(p(QStringLiteral(" padded ")));
    for (int i = 0; i < 3; ++i)
        m_list.GetElement(i)->IsSelected = true;
    ASSERT_TRUE(m_list.GroupSelected());
    // Joining the paths to text and splitting them again would give four items here.
    ASSERT_EQ(m_list.GetElement(0)->ItemCount(), 3);
    EXPECT_TRUE(m_list.UngroupSelected());
    EXPECT_EQ(names(), (QStringList{"A", "semi;colon", " padded "}));
    // A split or trimmed name would not be found on disk, so this also proves the paths are exact.
    for (int i = 0; i < m_list.Count(); ++i)
        EXPECT_FALSE(m_list.GetElement(i)->Missing) << i;
}
