// Where each path of a run lands on its disk: names at the root, the kept
// folder structure, clashes, and the burn list's escapes.
#include "DiskLayout.h"
#include "Elements.h"
#include "GraftPointList.h"
#include "TestSupport.h"
#include "../model/PrintQString.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of a layout, either produced or expected. Rows are compared position by position, so an
// expected list also fixes the order of disks and of entries within a disk.
struct Placed {
    int disk;
    QString source; // below the temporary folder
    QString disc;
};

// Each test creates real files and folders, adds them as elements with a disk number chosen by
// hand, and compares the resulting plan with rows written relative to the temporary folder.
// GoogleTest builds a new fixture for each test, so neither the folder nor the list carries
// anything over.
class DiskLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths below an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

    void makeFile(const QString &rel) { testsupport::writeFile(path(rel), QByteArray("x")); }
    // Missing parents are created too. The assertion ends only this helper: the calling test goes
    // on after a failure.
    void makeFolder(const QString &rel) { ASSERT_TRUE(QDir().mkpath(path(rel))); }

    // One element of the given paths (below the temporary folder) on disk.
    void add(const QStringList &rels, int disk)
    {
        QStringList paths;
        for (const QString &rel : rels)
            paths.append(path(rel));
        // The list grows by one and the new element is the last, so elements keep the order of the
        // add calls.
        m_list.SetCount(m_list.Count() + 1);
        TElement *element = m_list.GetElement(m_list.Count() - 1);
        element->SetPaths(paths.join(QLatin1Char(';')));
        // Sizes are set by hand to one byte per item, whatever the real files hold; a group of two
        // paths thus counts as two bytes.
        for (TItem &item : element->Items)
            item.Bytes = 1;
        element->Bytes = element->ItemCount();
        element->DiskNo = disk;
    }

    QList<Placed> placed(DiskLayout::Placement placement)
    {
        // Runs after all add calls, because those write sizes and disk numbers straight into the
        // elements.
        m_list.CalcDisks();
        QList<Placed> out;
        // The prefix cut from each source is the temporary folder plus one slash, the reverse of
        // path(): "<folder>/a/photos" becomes "a/photos".
        for (const DiskPlan &plan : DiskLayout::plan(m_list, placement))
            for (const DiskEntry &entry : plan.entries)
                out.append({plan.number, entry.sourcePath.mid(m_dir.path().size() + 1), entry.discPath});
        return out;
    }

    static void expectPlaced(const QList<Placed> &got, const QList<Placed> &want)
    {
        // Must be fatal: with lists of different length the loop below would index past the end of
        // the shorter one.
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].disk, want[i].disk) << i;
            EXPECT_EQ(got[i].source, want[i].source) << i;
            EXPECT_EQ(got[i].disc, want[i].disc) << i;
        }
    }

    QTemporaryDir m_dir;
    TElements m_list;
};

} // namespace

// Clashes ignore case but each name keeps its own spelling: with "photos" and "photos (2)" taken,
// "Photos" becomes "Photos (3)". A file's number goes before its last suffix, while ".profile"
// counts as having no suffix. Disks come out in ascending order although disk 2 is added first.
TEST_F(DiskLayoutTest, AtTheRootUnderOwnNamesWithClashesRenamed)
{
    makeFolder(QStringLiteral("a/photos"));
    makeFile(QStringLiteral("b/photos"));
    makeFolder(QStringLiteral("c/Photos"));
    makeFile(QStringLiteral("a/report.pdf"));
    makeFile(QStringLiteral("b/Report.PDF"));
    makeFile(QStringLiteral("c/.profile"));
    makeFile(QStringLiteral("d/.profile"));
    makeFile(QStringLiteral("d/one.txt"));
    makeFile(QStringLiteral("e/one.txt"));
    add({QStringLiteral("a/photos")}, 2);
    add({QStringLiteral("b/photos")}, 2);
    add({QStringLiteral("c/Photos")}, 2);
    add({QStringLiteral("a/report.pdf"), QStringLiteral("b/Report.PDF")}, 2); // a group: side by side
    add({QStringLiteral("c/.profile")}, 1);
    add({QStringLiteral("d/.profile")}, 1);
    add({QStringLiteral("d/one.txt")}, 1);
    add({QStringLiteral("e/one.txt")}, 3); // another disk: no clash
    expectPlaced(placed(DiskLayout::Placement::AtRoot), {
        {1, QStringLiteral("c/.profile"), QStringLiteral(".profile")},
        {1, QStringLiteral("d/.profile"), QStringLiteral(".profile (2)")},
        {1, QStringLiteral("d/one.txt"), QStringLiteral("one.txt")},
        {2, QStringLiteral("a/photos"), QStringLiteral("photos")},
        {2, QStringLiteral("b/photos"), QStringLiteral("photos (2)")},
        {2, QStringLiteral("c/Photos"), QStringLiteral("Photos (3)")},
        {2, QStringLiteral("a/report.pdf"), QStringLiteral("report.pdf")},
        {2, QStringLiteral("b/Report.PDF"), QStringLiteral("Report (2).PDF")},
        {3, QStringLiteral("e/one.txt"), QStringLiteral("one.txt")},
    });
}

// Many elements of one name on a disk, in case variants, as a folder too,
// beside names that already look numbered ("x (3).bin", given before or
// after): each gets the name a search from "(2)" up gives.
TEST_F(DiskLayoutTest, ManyClashesGetTheNamesASearchFromTwoGives)
{
    struct Source {
        QString rel;
        bool folder;
    };
    std::vector<Source> sources;
    for (int i = 0; i < 40; ++i) {
        // Every third name is in capitals, including the last one at i = 39, which is why the
        // final check expects "X (41).BIN".
        const QString name = i % 3 == 0 ? QStringLiteral("X.BIN") : QStringLiteral("x.bin");
        sources.push_back({QStringLiteral("f%1/%2").arg(i).arg(name), false});
        // By now the six files have used the plain name and "(2)" to "(6)", so this name is itself
        // a clash. The one added after i = 20 is still free and keeps its name, which makes the
        // file at i = 29 skip from "(30)" to "(31)".
        if (i == 5)
            sources.push_back({QStringLiteral("g/x (3).bin"), false});
        if (i == 10)
            sources.push_back({QStringLiteral("h/x.bin"), true});
        if (i == 20)
            sources.push_back({QStringLiteral("k/x (30).bin"), false});
        if (i == 25)
            sources.push_back({QStringLiteral("l/x.bin"), true});
    }
    // Holds folded names, the form distinctName compares against; inserting a name unfolded would
    // let case variants slip past each other.
    QSet<QString> taken;
    QList<Placed> want;
    for (const Source &source : sources) {
        if (source.folder)
            makeFolder(source.rel);
        else
            makeFile(source.rel);
        add({source.rel}, 1);
        // Dropping the first path section leaves the bare name, as "f7/x.bin" gives "x.bin".
        const QString name = DiskLayout::distinctName(source.rel.section(u'/', 1), source.folder, taken);
        taken.insert(DiskLayout::foldName(name));
        want.append({1, source.rel, name});
    }
    expectPlaced(placed(DiskLayout::Placement::AtRoot), want);
    // The other expected names come from distinctName itself, so this literal ties the sequence to
    // a value worked out independently.
    EXPECT_EQ(want.back().disc, QStringLiteral("X (41).BIN")); // "(30)" was taken before the search reached it
}

// The parents of the four paths share "home/ann/Photos", so only what lies below it appears on the
// disks. Lyon is added after Paris but listed before it, since rows are grouped by disk first.
TEST_F(DiskLayoutTest, KeepFolderStructureBelowTheDeepestCommonFolder)
{
    makeFolder(QStringLiteral("home/ann/Photos/2023/Rome"));
    makeFolder(QStringLiteral("home/ann/Photos/2024/Paris"));
    makeFolder(QStringLiteral("home/ann/Photos/2024/Lyon"));
    makeFile(QStringLiteral("home/ann/Photos/notes.txt"));
    add({QStringLiteral("home/ann/Photos/2023/Rome")}, 1);
    add({QStringLiteral("home/ann/Photos/2024/Paris")}, 2);
    add({QStringLiteral("home/ann/Photos/2024/Lyon")}, 1);
    add({QStringLiteral("home/ann/Photos/notes.txt")}, 2);
    expectPlaced(placed(DiskLayout::Placement::KeepStructure), {
        {1, QStringLiteral("home/ann/Photos/2023/Rome"), QStringLiteral("2023/Rome")},
        {1, QStringLiteral("home/ann/Photos/2024/Lyon"), QStringLiteral("2024/Lyon")},
        {2, QStringLiteral("home/ann/Photos/2024/Paris"), QStringLiteral("2024/Paris")},
        {2, QStringLiteral("home/ann/Photos/notes.txt"), QStringLiteral("notes.txt")},
    });
}

// Needs a case-sensitive file system, as "docs", "Docs" and "DOCS" are three separate entries in
// one folder. The renamed file still comes first in the result: precedence affects names, not the
// order of rows.
TEST_F(DiskLayoutTest, KeptStructureGivesTreeFoldersPrecedenceOverItemNames)
{
    makeFolder(QStringLiteral("base/docs/x"));
    makeFile(QStringLiteral("base/Docs"));
    makeFile(QStringLiteral("base/DOCS/y.txt"));
    add({QStringLiteral("base/Docs")}, 1);       // listed first, placed after the tree's folder
    add({QStringLiteral("base/docs/x")}, 1);
    add({QStringLiteral("base/DOCS/y.txt")}, 1); // joins the folder "docs" of the disk
    expectPlaced(placed(DiskLayout::Placement::KeepStructure), {
        {1, QStringLiteral("base/Docs"), QStringLiteral("Docs (2)")},
        {1, QStringLiteral("base/docs/x"), QStringLiteral("docs/x")},
        {1, QStringLiteral("base/DOCS/y.txt"), QStringLiteral("docs/y.txt")},
    });
}

TEST_F(DiskLayoutTest, SingleElementKeepsItsOwnNameAndEmptyPathsAreLeftOut)
{
    makeFolder(QStringLiteral("deep/down/Music"));
    add({QStringLiteral("deep/down/Music")}, 4);
    add({QString()}, 4);
    // An empty argument to add() still yields the temporary folder with a slash, so the path has
    // to be emptied afterwards.
    m_list.GetElement(1)->Items[0].Path.clear();
    expectPlaced(placed(DiskLayout::Placement::KeepStructure), {
        {4, QStringLiteral("deep/down/Music"), QStringLiteral("Music")},
    });
}

TEST(DiskLayout, CommonFolder)
{
    // The result is the common part of the parent folders, so a single path gives its own parent,
    // and "/home/ann/" counts as the entry "ann" inside "/home". Whole components are compared:
    // "ann" and "annie" share only "/home". Dots are resolved first, and an empty list gives an
    // empty string.
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("/home/ann/Photos/2023/Rome"), QStringLiteral("/home/ann/Photos/2024/Paris")},
         QStringLiteral("/home/ann/Photos")},
        {{QStringLiteral("/home/ann/Photos/2023/Rome")}, QStringLiteral("/home/ann/Photos/2023")},
        {{QStringLiteral("/home/ann/a"), QStringLiteral("/home/ann/")}, QStringLiteral("/home")},
        {{QStringLiteral("/home/ann/x"), QStringLiteral("/home/annie/y")}, QStringLiteral("/home")},
        {{QStringLiteral("/a/b"), QStringLiteral("/c/d")}, QStringLiteral("/")},
        {{QStringLiteral("/a/./b/../c/f"), QStringLiteral("/a/c/g")}, QStringLiteral("/a/c")},
        {{}, QString()},
    };
    for (const auto &[paths, common] : cases)
        EXPECT_EQ(DiskLayout::commonFolder(paths), common) << paths.join(QLatin1Char(' ')).toStdString();
}

TEST(DiskLayout, FoldersBelow)
{
    // Only folders between base and the last component are returned, never the entry's own name.
    // "PhotosX" merely begins like the base and gives nothing, as does an empty base, whereas "/"
    // is a real base.
    const struct {
        const char *base, *path;
        QStringList folders;
    } cases[] = {
        {"/home/ann/Photos", "/home/ann/Photos/2023/Rome/P.jpg", {QStringLiteral("2023"), QStringLiteral("Rome")}},
        {"/home/ann/Photos", "/home/ann/Photos/P.jpg", {}},
        {"/home/ann/Photos", "/home/ann/PhotosX/a/P.jpg", {}},
        {"/home/ann/Photos", "/home/ann/Photos/./a/../b//P.jpg", {QStringLiteral("b")}},
        {"/", "/srv/P.jpg", {QStringLiteral("srv")}},
        {"", "/srv/P.jpg", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiskLayout::foldersBelow(QString::fromUtf8(c.base), QString::fromUtf8(c.path)), c.folders) << c.path;
}

TEST(DiskLayout, DistinctName)
{
    // Entries are already in lower case because lookups use the folded name; "GRÖßE" therefore
    // clashes with "größe".
    const QSet<QString> taken{QStringLiteral("photos"), QStringLiteral("photos (2)"), QStringLiteral("a.tar.gz"),
                              QStringLiteral(".bashrc"), QStringLiteral("größe")};
    struct Case {
        const char *name;
        bool folder;
        const char *expected;
    };
    // The folder flag decides where the number goes: "a.tar.gz" becomes "a.tar (2).gz" as a file
    // but "a.tar.gz (2)" as a folder.
    const Case cases[] = {
        {"Photos", true, "Photos (3)"},
        {"photos", false, "photos (3)"},
        {"a.tar.gz", false, "a.tar (2).gz"},
        {"a.tar.gz", true, "a.tar.gz (2)"},
        {".bashrc", false, ".bashrc (2)"},
        {"GRÖßE", false, "GRÖßE (2)"},
        {"fresh", false, "fresh"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiskLayout::distinctName(QString::fromUtf8(c.name), c.folder, taken), QString::fromUtf8(c.expected))
            << c.name;
    // Two digits are a minimum width, so longer numbers are not cut.
    EXPECT_EQ(DiskLayout::numberText(3), QStringLiteral("03"));
    EXPECT_EQ(DiskLayout::numberText(123), QStringLiteral("123"));
}

// Each line reads disc path, "=", source path. An unescaped "=" inside a name would be taken for
// the separator, so it and the backslash are escaped on both sides, while spaces stay as they are.
TEST(GraftPointList, EscapesEqualsAndBackslash)
{
    DiskPlan plan;
    plan.entries = {
        {QStringLiteral("/src/a=b\\c"), QStringLiteral("a=b\\c"), 1},
        {QStringLiteral("/src/plain name"), QStringLiteral("dir/plain name"), 1},
    };
    QString error;
    EXPECT_EQ(GraftPointList::text(plan, &error),
              QByteArray("a\\=b\\\\c=/src/a\\=b\\\\c\ndir/plain name=/src/plain name\n"));
    EXPECT_TRUE(error.isEmpty());
    // Entries end at a line break, so this name cannot be expressed. One such entry empties the
    // whole text, even though the two before it are fine.
    plan.entries.append({QStringLiteral("/src/two\nlines"), QStringLiteral("two\nlines"), 1});
    EXPECT_TRUE(GraftPointList::text(plan, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("\"/src/two\nlines\" holds a line break and cannot be written in a burn list"));
}
