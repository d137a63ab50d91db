// TElements: membership (Add, DeleteRange, Pack, DeleteSelected, SetCount,
// Clear), the queries, and the duplicate detection of Add staying right
// whatever changed the list before.
#include "PrintQString.h"
#include "Elements.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

// One text per element, in list order. An element that holds several paths gives them joined by
// ";", so comparing the result checks count, order and grouping in one step.
std::vector<QString> pathsOf(const TElements &list)
{
    std::vector<QString> paths;
    for (const auto &element : list.Items)
        paths.push_back(element->GetPaths());
    return paths;
}

// A list of n elements named /e0 .. /e<n-1> (not looked up).
void fill(TElements &list, int n)
{
    // SetCount has to come first: it makes the n elements that the loop then indexes. The items
    // are assigned whole, past Add and its duplicate check.
    list.SetCount(n);
    for (int i = 0; i < n; ++i)
        list.Items[size_t(i)]->Items = {TItem{QStringLiteral("/e%1").arg(i), QStringLiteral("e%1").arg(i), -1, 0x80}};
}

// The expected counterpart of fill: names({0, 3}) gives "/e0" and "/e3". Both build the text from
// the same pattern, so a change to one has to be made in the other.
std::vector<QString> names(std::initializer_list<int> indexes)
{
    std::vector<QString> out;
    for (int i : indexes)
        out.push_back(QStringLiteral("/e%1").arg(i));
    return out;
}

} // namespace

TEST(ElementList, ConstructionAndClear)
{
    TElements list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Current, -1);
    EXPECT_EQ(list.Anchor, 0);
    EXPECT_EQ(list.SortMode, 0);
    EXPECT_TRUE(list.Stale);
    EXPECT_FALSE(list.Distributable);
    EXPECT_TRUE(list.CtrlKeepsCurrent);
    EXPECT_EQ(list.TotalBytes, 0);
    EXPECT_EQ(list.DiskCapacity, 0);
    EXPECT_EQ(list.UsedDiskCount, 0);
    EXPECT_TRUE(list.Disks.empty());

    // The list is filled and the fields moved away from their starting values first, so that what
    // Clear resets can be told from what it leaves alone.
    fill(list, 4);
    list.Current = 2;
    list.Anchor = 3;
    list.SortMode = 3;
    list.Stale = false;
    list.DiskCapacity = 700;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Current, -1);
    EXPECT_EQ(list.SortMode, 0);
    EXPECT_TRUE(list.Stale);
    // Clear resets Current, SortMode and Stale, but Anchor and DiskCapacity outlive it. Anchor is
    // still 3 here although the list is empty, so code that uses it afterwards has to expect an
    // index beyond the end.
    EXPECT_EQ(list.Anchor, 3);
    EXPECT_EQ(list.DiskCapacity, 700);
}

TEST(ElementList, SetCountKeepsCursorAndFlags)
{
    TElements list;
    fill(list, 3);
    list.Current = 2;
    list.Stale = false;
    list.SortMode = 1;
    list.SetCount(5);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(pathsOf(list)[2], QStringLiteral("/e2"));
    // Elements made by growing the list come after the old ones. They hold no items, start out
    // checked and have Bytes -1, the value for a size that is not known, as opposed to 0.
    EXPECT_EQ(list.Items[4]->ItemCount(), 0);
    EXPECT_TRUE(list.Items[4]->Checked);
    EXPECT_EQ(list.Items[4]->Bytes, -1);
    list.SetCount(1);
    EXPECT_EQ(pathsOf(list), names({0}));
    // SetCount does not bring the cursor back into range: Current stays 2 although index 0 is the
    // last one left. DeleteRange, tested below, does clamp it.
    EXPECT_EQ(list.Current, 2);
    EXPECT_FALSE(list.Stale);
    EXPECT_EQ(list.SortMode, 1);
    // A negative count is ignored as a whole; it does not empty the list.
    list.SetCount(-1);
    EXPECT_EQ(list.Count(), 1);
}

TEST(ElementList, QueriesAnswerNoneOutsideTheList)
{
    TElements list;
    EXPECT_EQ(list.GetElement(0), nullptr);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // With no current element the answer is -1, not 0, so that it cannot be mistaken for an empty
    // file. The sum over the selection, in contrast, is 0 when nothing is selected.
    EXPECT_EQ(list.GetCurrentBytes(), -1);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetSelectedBytes(), 0);

    fill(list, 4);
    // One size that is not known, one empty file and two ordinary sizes, to see how each enters
    // the sum.
    const qint64 bytes[] = {-1, 0, 30, 500};
    for (int i = 0; i < 4; ++i) {
        list.Items[size_t(i)]->Bytes = bytes[i];
        list.Items[size_t(i)]->IsSelected = true;
    }
    EXPECT_EQ(list.GetElement(-1), nullptr);
    EXPECT_EQ(list.GetElement(4), nullptr);
    EXPECT_EQ(list.GetElement(3), list.Items[3].get());
    // Filling the list did not move the cursor from -1, so there is still no current element
    // although four elements exist.
    EXPECT_EQ(list.GetCurrentBytes(), -1);
    list.Current = 2;
    EXPECT_EQ(list.GetCurrent(), list.Items[2].get());
    EXPECT_EQ(list.GetCurrentBytes(), 30);
    EXPECT_EQ(list.GetSelectedCount(), 4);
    // 0 + 30 + 500 = 530. The element with Bytes -1 counts as selected but must not enter the sum,
    // which would otherwise be 529.
    EXPECT_EQ(list.GetSelectedBytes(), 530);
    list.Items[3]->IsSelected = false;
    EXPECT_EQ(list.GetSelectedCount(), 3);
    // Three elements stay selected, with -1, 0 and 30 bytes; the unknown size is again left out,
    // which gives 30.
    EXPECT_EQ(list.GetSelectedBytes(), 30);
}

TEST(ElementList, AddSkipsPathsAlreadyHeld)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/x.bin");
    writeFile(file, "12345");
    TElements list;
    list.Current = -1;
    list.SortMode = 3;
    list.Stale = false;
    // An Add that takes the path in also drops the sort order and marks the list stale, because
    // the new element goes to the end and belongs to no earlier result. The cursor is not moved to
    // it.
    list.Add(file);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.SortMode, 0);
    EXPECT_TRUE(list.Stale);
    EXPECT_EQ(list.Current, -1);
    EXPECT_TRUE(list.Items[0]->Checked);

    list.Add(QStringLiteral("/data/Group/One;/data/two"));
    list.SortMode = 4;
    list.Stale = false;
    // Each of these is held already, alone or as one path of the two-path element. A path inside a
    // group has to be found as surely as one that stands alone.
    const QString unchanged[] = {
        file,
        QStringLiteral("/data/Group/One"),
        QStringLiteral("/data/two"),
    };
    for (const QString &path : unchanged) {
        list.Add(path);
        EXPECT_EQ(list.Count(), 2) << path.toStdString();
    }
    // An Add that finds its path held changes nothing else either: the sort order and the flag
    // keep the values set just before the loop.
    EXPECT_EQ(list.SortMode, 4);
    EXPECT_FALSE(list.Stale);

    // The whole argument is compared: a text of several paths, or one with
    // blanks around it, is never found and becomes a new element.
    list.Add(QStringLiteral("/data/Group/One;/data/two"));
    // The comparison sees the leading blank, but the blank is taken off when the element is made.
    // Element 3 therefore holds the plain path, the same one as element 0.
    list.Add(QStringLiteral(" ") + file);
    list.Add(dir.path() + QStringLiteral("/x.bín"));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Items[3]->GetPaths(), file);
    EXPECT_TRUE(list.Items[3]->Checked);
    // "x.bín" was not written to the folder; the accent makes it another name than "x.bin", so its
    // element is marked missing.
    EXPECT_TRUE(list.Items[4]->Missing);
}

TEST(ElementList, AddSeesEveryChangeMadeToTheListBefore)
{
    TElements list;
    list.Add(QStringLiteral("/p/a"));
    list.Add(QStringLiteral("/p/b"));
    list.Add(QStringLiteral("/p/c;/p/d"));

    // After the deletion "/p/b" must be forgotten. The path added next differs from it by case
    // alone, so it would be refused if the old entry lingered and case were ignored.
    list.DeleteRange(1, 1);
    list.Add(QStringLiteral("/P/B"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/p/a", "/p/c;/p/d", "/P/B"}));

    list.Items[0]->Deleted = true;
    list.Pack();
    // "/p/a" went with Pack and comes back at the end of the list, while "/p/d" is refused because
    // the two-path element still holds it.
    list.Add(QStringLiteral("/p/a"));
    list.Add(QStringLiteral("/p/d"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/p/c;/p/d", "/P/B", "/p/a"}));

    // Paths rewritten through the element's own operations.
    list.Items[0]->SetPaths(QStringLiteral("/q/c"));
    // The rewrite freed "/p/c" and took "/q/c", so the first Add makes an element and the second
    // does not.
    list.Add(QStringLiteral("/p/c"));
    list.Add(QStringLiteral("/q/c"));
    // GetItem hands out an item whose Path can be written directly, without SetPaths. Add has to
    // notice this way of changing a path too: "/p/b" is free again and "/q/b" is held.
    list.Items[1]->GetItem(0)->Path = QStringLiteral("/q/b");
    list.Add(QStringLiteral("/p/b"));
    list.Add(QStringLiteral("/q/b"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/q/c", "/q/b", "/p/a", "/p/c", "/p/b"}));

    // Elements taken out or put in through the Items array directly.
    list.Items.erase(list.Items.begin());
    // The erased first element was "/q/c", so the path is free and goes in at the end. A record of
    // held paths kept beside the array would be out of date at this point.
    list.Add(QStringLiteral("/q/c"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/q/b", "/p/a", "/p/c", "/p/b", "/q/c"}));
    // Two elements remain, "/q/b" and "/p/a". "/p/c" was cut off with the tail and can be added
    // again.
    list.SetCount(2);
    list.Add(QStringLiteral("/p/c"));
    // Taking the items from an element frees its path but leaves the element in place. That is why
    // the expected list begins with an empty text and has "/q/b" at its end.
    list.Items[0]->SetItemCount(0);
    list.Add(QStringLiteral("/q/b"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"", "/p/a", "/p/c", "/q/b"}));

    list.Clear();
    list.Add(QStringLiteral("/p/a"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/p/a"}));
}

// An element put into the Items array directly is taken in by the list: its
// later path changes are seen as well.
TEST(ElementList, AddSeesElementsPutInDirectly)
{
    TElements list;
    list.Add(QStringLiteral("/p/a"));
    // The element gets its path before the list knows of it, so the list cannot have been told of
    // that path when it was set.
    auto element = std::make_unique<TElement>();
    element->SetPaths(QStringLiteral("/p/b"));
    list.Items.push_back(std::move(element));
    list.Add(QStringLiteral("/p/b"));
    // This change comes after the list has met the element through an Add. The new path "/p/c"
    // must now be refused and the old one, "/p/b", accepted.
    list.Items.back()->SetPaths(QStringLiteral("/p/c"));
    list.Add(QStringLiteral("/p/c"));
    list.Add(QStringLiteral("/p/b"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/p/a", "/p/c", "/p/b"}));
}

// A path is held already only when it names the same file. On this file
// system, which tells case apart, that means the same text: "photo.JPG" and
// "photo.jpg" are two files and both go into the plan.
TEST(ElementList, AddTakesPathsThatDifferOnlyByCase)
{
    QTemporaryDir dir;
    // The two files differ in size, so the sizes measured at the end tell which file an element
    // really stands for.
    writeFile(dir.path() + QStringLiteral("/photo.JPG"), "1");
    writeFile(dir.path() + QStringLiteral("/photo.jpg"), "22");
    struct Case {
        const char *held; // paths of the one element held, ";" between them
        const char *added;
        bool taken;
    };
    // "Missing" and "missing" exist in neither spelling, and the answers are the same as for the
    // two photos: what decides is the text of the path, not whether something is found on disk.
    const Case cases[] = {
        {"photo.jpg", "photo.jpg", false},
        {"photo.jpg", "photo.JPG", true},
        {"photo.JPG", "photo.jpg", true},
        {"photo.jpg;photo.JPG", "photo.JPG", false},
        {"Missing", "missing", true},
        {"Missing", "Missing", false},
        {"Ärger", "ärger", true},
        {"x.bin", "x.bín", true},
        {"Café", "Cafe\u0301", true}, // the same name in another Unicode form is another file name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.added);
        QStringList held;
        for (const QString &name : QString::fromUtf8(c.held).split(u';'))
            held << dir.path() + u'/' + name;
        const QString added = dir.path() + u'/' + QString::fromUtf8(c.added);
        TElements list;
        // With two names in held this still makes one element. The duplicate is then looked for
        // among the paths inside it.
        list.Add(held.join(u';'));
        list.Add(added);
        std::vector<QString> expected{held.join(u';')};
        if (c.taken)
            expected.push_back(added);
        EXPECT_EQ(pathsOf(list), expected);
    }
    TElements list;
    list.Add(dir.path() + QStringLiteral("/photo.jpg"));
    list.Add(dir.path() + QStringLiteral("/photo.JPG"));
    // Each element must measure its own file: 2 bytes for "photo.jpg" and 1 for "photo.JPG". Had
    // the second been resolved without regard to case, both would show the same size.
    list.CalcSizes();
    EXPECT_EQ(list.Items[0]->Bytes, 2);
    EXPECT_EQ(list.Items[1]->Bytes, 1);
}

TEST(ElementList, AddSeesGroupingAndUngrouping)
{
    TElements list;
    list.Add(QStringLiteral("/g/a"));
    list.Add(QStringLiteral("/g/b"));
    list.Add(QStringLiteral("/g/c"));
    list.Items[0]->IsSelected = true;
    list.Items[2]->IsSelected = true;
    // The two selected elements become one, which here stands after "/g/b". Adding the three paths
    // again must then change nothing, since two of them are held inside the group.
    ASSERT_TRUE(list.GroupSelected());
    for (const char *path : {"/g/a", "/g/c", "/g/b"})
        list.Add(QString::fromLatin1(path));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/g/b", "/g/a;/g/c"}));

    list.SelectNone();
    // Index 1 is the group made above. The selection is cleared first so that nothing but the
    // group is ungrouped.
    list.Items[1]->IsSelected = true;
    ASSERT_TRUE(list.UngroupSelected());
    // The range covers the whole list, whatever number of elements ungrouping left. Afterwards
    // none of the earlier paths may stand in the way of "/g/A".
    list.DeleteRange(0, list.Count() - 1);
    list.Add(QStringLiteral("/g/A"));
    EXPECT_EQ(pathsOf(list), (std::vector<QString>{"/g/A"}));
}

TEST(ElementList, DeleteRangeIgnoresBadRangesAndClampsTheCursor)
{
    struct Case {
        int first;
        int last;
        int current;
        std::vector<QString> left;
        int currentAfter;
        bool stale;
    };
    // Both ends of a range belong to it. A range with first after last, or with an end outside
    // 0..4, is refused whole instead of being cut to fit: {0, 5} deletes nothing and leaves Stale
    // alone.
    const Case cases[] = {
        {2, 1, 4, names({0, 1, 2, 3, 4}), 4, false},
        {0, 5, 4, names({0, 1, 2, 3, 4}), 4, false},
        {-1, 2, 4, names({0, 1, 2, 3, 4}), 4, false},
        {1, 2, 1, names({0, 3, 4}), 1, true},
        {1, 2, 4, names({0, 3, 4}), 2, true},
        {3, 4, 3, names({0, 1, 2}), 2, true},
        {0, 4, 2, {}, -1, true},
        {4, 4, -1, names({0, 1, 2, 3}), -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        TElements list;
        fill(list, 5);
        list.Current = c.current;
        list.Stale = false;
        list.DeleteRange(c.first, c.last);
        EXPECT_EQ(pathsOf(list), c.left);
        // The cursor keeps its index where that still exists and otherwise goes to the last
        // element. For {1, 2} three elements are left, so 1 stays 1 and 4 becomes 2; an emptied
        // list gives -1, and -1 stays -1.
        EXPECT_EQ(list.Current, c.currentAfter);
        EXPECT_EQ(list.Stale, c.stale);
    }
    TElements empty;
    // In an empty list even index 0 is out of range, so this call has to do nothing.
    empty.DeleteRange(0, 0);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ElementList, PackMovesTheCursorToTheAnchor)
{
    struct Case {
        std::vector<int> deleted;
        int anchor;
        std::vector<QString> left;
        bool result;
        int current;
    };
    // When something was removed, the cursor becomes the anchor, held to the last index. Without
    // 0, three elements are left and anchor 3 gives 2; without 1 and 2, anchor 1 stays 1. With
    // nothing marked the cursor keeps its 3.
    const Case cases[] = {
        {{}, 1, names({0, 1, 2, 3}), false, 3},
        {{1, 2}, 1, names({0, 3}), true, 1},
        {{0}, 3, names({1, 2, 3}), true, 2},
        {{0, 1, 2, 3}, 0, {}, true, -1},
        {{3}, 0, names({0, 1, 2}), true, 0},
    };
    for (const Case &c : cases) {
        TElements list;
        fill(list, 4);
        list.Current = 3;
        list.Anchor = c.anchor;
        list.Stale = false;
        for (int i : c.deleted)
            list.Items[size_t(i)]->Deleted = true;
        EXPECT_EQ(list.Pack(), c.result);
        EXPECT_EQ(pathsOf(list), c.left);
        EXPECT_EQ(list.Current, c.current);
        // The flag follows the return value: a Pack that removes nothing must not mark the list
        // stale.
        EXPECT_EQ(list.Stale, c.result);
    }
}

TEST(ElementList, DeleteSelectedRemovesTheSelectedElements)
{
    TElements list;
    fill(list, 5);
    list.Current = 4;
    list.Anchor = 4;
    list.Stale = false;
    // With nothing selected the call reports false and leaves the list as it is, the current
    // element included.
    EXPECT_FALSE(list.DeleteSelected());
    EXPECT_EQ(list.Count(), 5);
    EXPECT_FALSE(list.Stale);

    list.Items[1]->IsSelected = true;
    list.Items[4]->IsSelected = true;
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_EQ(pathsOf(list), names({0, 2, 3}));
    // Cursor and anchor both stood at 4. Three elements are left, so the cursor ends at the last
    // of them, index 2.
    EXPECT_EQ(list.Current, 2);
    EXPECT_TRUE(list.Stale);
}

// A path from the command line or a drop is one path: a ";" or blanks in its
// name stay, and it is found as itself; Add keeps the list file's rule.
TEST(ElementList, AddPathTakesOnePathWhole)
{
    QTemporaryDir dir;
    const QString semi = dir.path() + QStringLiteral("/semi;colon.txt");
    const QString blanks = dir.path() + QStringLiteral("/ padded ");
    writeFile(semi, "12345");
    writeFile(blanks, "1");
    TElements list;
    list.SortMode = 3;
    list.Stale = false;
    // The third path repeats the first and the fourth is empty; neither makes an element, so two
    // are left.
    for (const QString &path : {semi, blanks, semi, QString()})
        list.AddPath(path);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SortMode, 0);
    EXPECT_TRUE(list.Stale);
    for (int i = 0; i < 2; ++i) {
        const TElement &e = *list.Items[size_t(i)];
        ASSERT_EQ(e.ItemCount(), 1);
        EXPECT_EQ(e.Items[0].Path, i == 0 ? semi : blanks);
        EXPECT_FALSE(e.Missing);
        EXPECT_TRUE(e.Checked);
    }
    EXPECT_EQ(list.Items[0]->Items[0].Name().toString(), QStringLiteral("semi;colon.txt"));

    // Found by Add too, and the list-file rule still splits a line.
    list.Add(semi);
    // The held path is compared with the argument before any splitting. Split first, it would have
    // become two paths, neither of them held.
    EXPECT_EQ(list.Count(), 2);
    list.Add(dir.path() + QStringLiteral("/a;") + dir.path() + QStringLiteral("/b"));
    EXPECT_EQ(list.Items[2]->ItemCount(), 2);

    // A path that names nothing is one missing element, named by its last part.
    list.AddPath(dir.path() + QStringLiteral("/gone;too"));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Items[3]->Missing);
    EXPECT_EQ(list.Items[3]->Items[0].Name().toString(), QStringLiteral("gone;too"));

    // The list form used for drops and the command line, with stopping.
    TElements dropped;
    // The callback answers whether to go on. While it says true every path is taken in and the
    // call returns true.
    EXPECT_TRUE(dropped.AddPaths({semi, blanks}, [](qint64, qint64) { return true; }));
    EXPECT_EQ(pathsOf(dropped), (std::vector<QString>{semi, blanks}));
    // A callback that says false stops the call: it returns false, the path is not added, and the
    // elements already in the list stay.
    EXPECT_FALSE(dropped.AddPaths({dir.path() + QStringLiteral("/x")}, [](qint64, qint64) { return false; }));
    EXPECT_EQ(dropped.Count(), 2);
}
