// Measuring, refreshing, removing and adding from a folder, on real folders.
#include "PrintQString.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileNameCodec.h"
#include "MeasureProgress.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <thread>

using testsupport::writeFile;

namespace {

class ScanningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on to write
        // files under an empty root.
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
    }
    // The name is decoded as UTF-8, which the tests with non-ASCII names need. A trailing slash in
    // the argument is kept; some tests use that on purpose.
    QString at(const char *relative) const { return m_root + QLatin1Char('/') + QString::fromUtf8(relative); }
    // Tests also call this on a file that already exists, to change its length between a lookup
    // and a measure.
    void file(const char *relative, int size) { writeFile(at(relative), QByteArray(size, 'x')); }

    // One string per element, in list order. A group gives its paths joined by ";", so a
    // comparison covers grouping and order as well as the paths.
    std::vector<QString> paths() const
    {
        std::vector<QString> out;
        for (const auto &element : m_list.Items)
            out.push_back(element->GetPaths());
        return out;
    }

    QTemporaryDir m_dir;
    QString m_root;
    TElements m_list;
};

} // namespace

TEST_F(ScanningTest, CalcSizeMeasuresFilesAndFolders)
{
    file("f/a", 10);
    file("f/b", 20);
    file("f/sub/c", 5);
    file("file100", 100);
    file("empty", 0);
    // A tree of folders without files must measure as 0, which is a real result and differs from
    // the -1 of a path that was not measured.
    QDir(m_root).mkpath(QStringLiteral("hollow/inner"));
    QFile::link(at("f"), at("f-link"));
    struct Case {
        const char *paths; // relative, ";"-separated
        qint64 bytes;
        std::vector<qint64> itemBytes;
    };
    // Items are summed without regard to overlap: in the last row f/sub/c counts inside f and once
    // more by itself, 35 + 100 + 5 = 140. A path not found keeps -1 and adds nothing, so
    // "file100;gone" is 100 and not 99.
    const Case cases[] = {
        {"f", 35, {35}},
        {"f-link", 35, {35}},
        {"file100;gone", 100, {100, -1}},
        {"gone", 0, {-1}},
        {"empty;hollow", 0, {0, 0}},
        {"f;file100;f/sub/c", 140, {35, 100, 5}},
    };
    // Nothing changes on disk between SetPaths and CalcSize here, so both ways of getting file
    // lengths must agree on each row.
    for (const TFileLengths lengths : {TFileLengths::LookUpAgain, TFileLengths::FromLastLookup}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.paths);
            SCOPED_TRACE(int(lengths));
            QStringList full;
            for (const QString &piece : QString::fromUtf8(c.paths).split(u';'))
                full << m_root + u'/' + piece;
            TElement element;
            element.SetPaths(full.join(u';'));
            // Checked and Missing belong to the lookup and the user. They are noted before
            // measuring to show that CalcSize leaves them alone, even for a path that is not
            // there.
            const bool checked = element.Checked;
            const bool missing = element.Missing;
            element.CalcSize(lengths);
            EXPECT_EQ(element.Bytes, c.bytes);
            for (size_t i = 0; i < c.itemBytes.size(); ++i)
                EXPECT_EQ(element.Items[i].Bytes, c.itemBytes[i]);
            EXPECT_EQ(element.Checked, checked);
            EXPECT_EQ(element.Missing, missing);
        }
    }
}

// What changes between the lookup and the measure shows where each length
// comes from: files from the lookup, folders and paths not found from the
// file system as it is now.
TEST_F(ScanningTest, MeasuringFromTheLastLookupTakesFileLengthsFromIt)
{
    file("grows", 10);
    file("target", 7);
    QFile::link(at("target"), at("link"));
    file("folder/a", 3);
    TElement element;
    element.SetPaths(at("grows") + u';' + at("link") + u';' + at("folder") + u';' + at("later"));
    // The path "later" has to be missing at this lookup, or the test would not cover a path that
    // turns up between lookup and measure.
    ASSERT_TRUE(element.Missing);
    file("grows", 1000);
    file("target", 70);
    file("folder/b", 30);
    file("later", 5);

    // A copy of the items carries the lengths found by the lookup. Measuring the copy leaves
    // element untouched, so the same starting point can be measured the other way further down.
    TElement trusting;
    trusting.Items = element.Items;
    trusting.CalcSize(TFileLengths::FromLastLookup);
    // The file and the link keep their old 10 and 7, although they now hold 1000 and 70. The
    // folder is walked now, 3 + 30 = 33, and "later" had no length to trust, so its 5 is read now.
    EXPECT_EQ(trusting.Bytes, 10 + 7 + 33 + 5);
    const std::vector<qint64> lookedUp{10, 7, 33, 5};
    for (size_t i = 0; i < lookedUp.size(); ++i)
        EXPECT_EQ(trusting.Items[i].Bytes, lookedUp[i]) << i;

    element.CalcSize(TFileLengths::LookUpAgain);
    EXPECT_EQ(element.Bytes, 1000 + 70 + 33 + 5);

    // Refresh is a lookup too; a file gone since is not trusted.
    element.Refresh();
    // These two changes come after the refresh, so the next measure must not see them: it still
    // gives 1000 and 70. The refresh after that finds 20 and no target, leaving 20 + 33 + 5.
    file("grows", 20);
    ASSERT_TRUE(QFile::remove(at("target")));
    element.CalcSize(TFileLengths::FromLastLookup);
    EXPECT_EQ(element.Bytes, 1000 + 70 + 33 + 5);
    element.Refresh();
    // The link itself still exists, but its target is gone. A lookup follows the link, so this
    // counts as not found, shown by -1.
    EXPECT_EQ(element.Items[1].FoundBytes, -1);
    element.CalcSize(TFileLengths::FromLastLookup);
    EXPECT_EQ(element.Bytes, 20 + 33 + 5);
    EXPECT_EQ(element.Items[1].Bytes, 70); // not found: keeps its last measure, adds nothing
}

// Adding a folder's entries looks each up once; measuring then trusts that.
TEST_F(ScanningTest, EntriesAddedFromAFolderKeepTheLengthsFound)
{
    file("from/one", 11);
    file("from/sub/two", 22);
    m_list.AddFromFolder(at("from"));
    ASSERT_EQ(m_list.Count(), 2);
    // Both changes come after the entries were added. The file keeps the 11 found then, while the
    // folder is walked when measured and includes the new file, 22 + 3 = 25.
    file("from/one", 111);
    file("from/sub/three", 3);
    for (const auto &element : m_list.Items)
        element->CalcSize(TFileLengths::FromLastLookup);
    // Keyed by name, so the check does not depend on the order in which the entries were added.
    std::map<QString, qint64> measured;
    for (const auto &element : m_list.Items)
        measured[element->Items.front().Name().toString()] = element->Bytes;
    EXPECT_EQ(measured, (std::map<QString, qint64>{{QStringLiteral("one"), 11}, {QStringLiteral("sub"), 25}}));
}

TEST_F(ScanningTest, CalcSizeKeepsTheLastMeasureOfAVanishedPath)
{
    file("x", 40);
    file("y", 2);
    TElement element;
    element.SetPaths(at("x") + u';' + at("y"));
    element.CalcSize();
    EXPECT_EQ(element.Bytes, 42);
    ASSERT_TRUE(QFile::remove(at("x")));
    element.CalcSize();
    // The total covers what is there now, so it falls from 42 to 2, while the item of the vanished
    // file keeps its 40. Attributes and Missing also stay as they were, because they change on a
    // refresh and not on a measure.
    EXPECT_EQ(element.Bytes, 2);
    EXPECT_EQ(element.Items[0].Bytes, 40);
    EXPECT_EQ(element.Items[0].Attributes, faNormal);
    EXPECT_FALSE(element.Missing);
}

TEST_F(ScanningTest, CalcSizesResortsOnlyASizeSortedList)
{
    file("small", 1);
    file("large", 9);
    struct Case {
        int mode;
        bool addLargeFirst;
        bool largeFirstAfter;
    };
    // In the first three rows the order of adding must survive, and in the last two the sizes 1
    // and 9 must decide. The disk row adds the large file first, so that sorting by ascending size
    // by mistake would be noticed.
    const Case cases[] = {
        {0, false, false},
        {smNameDesc, false, false},
        {smDiskAsc, true, true},
        {smSizeDesc, false, true},
        {smSizeAsc, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TElements list;
        list.Add(at(c.addLargeFirst ? "large" : "small"));
        list.Add(at(c.addLargeFirst ? "small" : "large"));
        // The mode is set directly instead of through Sort(), which would reorder the list at once
        // and hide whether CalcSizes does it.
        list.SortMode = quint8(c.mode);
        list.CalcSizes();
        EXPECT_EQ(list.Items[0]->GetPaths(), at(c.largeFirstAfter ? "large" : "small"));
        EXPECT_EQ(list.Items[0]->Bytes, c.largeFirstAfter ? 9 : 1);
        EXPECT_EQ(list.SortMode, c.mode);
    }
}

TEST_F(ScanningTest, RefreshRereadsAttributesOnly)
{
    file("a", 3);
    file("b", 4);
    TElements list;
    list.Add(at("a") + u';' + at("b"));
    list.Add(at("late"));
    list.CalcSizes();
    ASSERT_TRUE(QFile::remove(at("b")));
    file("late", 8);
    // Between adding and refreshing, one path of the group disappears and the path of the second
    // element appears, so both directions are covered by one refresh.
    list.RefreshAll();
    const TElement &group = *list.Items[0];
    // One missing path is enough to mark the whole group as missing. The check mark and the sizes
    // stay: b keeps its 4 bytes, and the total stays at 3 + 4 = 7 until the next measure.
    EXPECT_TRUE(group.Missing);
    EXPECT_TRUE(group.Checked);
    EXPECT_EQ(group.Items[0].Attributes, faNormal);
    EXPECT_EQ(group.Items[1].Attributes, 0u);
    EXPECT_EQ(group.Items[1].Bytes, 4);
    EXPECT_EQ(group.Bytes, 7);
    const TElement &late = *list.Items[1];
    EXPECT_FALSE(late.Missing);
    // The element was added while its path was missing and came in unchecked. Finding the file
    // later clears Missing but does not check the element.
    EXPECT_FALSE(late.Checked);
    EXPECT_EQ(late.Items[0].Attributes, faNormal);
    EXPECT_EQ(late.Items[0].Name().toString(), QStringLiteral("late"));
}

TEST_F(ScanningTest, RemoveMissingDropsPathsAndEmptiedElements)
{
    file("a", 3);
    file("b", 4);
    file("c", 5);
    m_list.Add(at("a") + u';' + at("b"));
    m_list.Add(at("c"));
    m_list.Add(at("a") + QStringLiteral("x"));
    m_list.Current = 2;
    m_list.Anchor = 1;
    EXPECT_FALSE(m_list.Items[0]->Missing);
    ASSERT_TRUE(QFile::remove(at("b")));
    ASSERT_TRUE(QFile::remove(at("c")));
    // No element has been measured yet, so sizes are -1 and none counts as empty, although two
    // files have just been deleted.
    EXPECT_FALSE(m_list.RemoveEmpty());
    // RemoveMissing goes by what the last lookup found, so the deletions have to be picked up by a
    // refresh first. Stale is then cleared to show that the removal itself sets it.
    m_list.RefreshAll();
    m_list.Stale = false;
    EXPECT_TRUE(m_list.RemoveMissing());
    EXPECT_EQ(paths(), (std::vector<QString>{at("a")}));
    // Current pointed at index 2 and one element is left, so it must be moved to an index that
    // exists.
    EXPECT_EQ(m_list.Current, 0);
    EXPECT_TRUE(m_list.Stale);
    EXPECT_FALSE(m_list.RemoveMissing());

    // A path gone from a group, with the element itself staying: still a change.
    file("b", 4);
    m_list.Add(at("b") + u';' + at("gone"));
    m_list.Stale = false;
    EXPECT_TRUE(m_list.RemoveMissing());
    EXPECT_EQ(paths(), (std::vector<QString>{at("a"), at("b")}));
    // The return value reports that a path was dropped, while Stale stays clear because no element
    // left the list. A caller cannot use one in place of the other.
    EXPECT_FALSE(m_list.Stale);
}

TEST_F(ScanningTest, RemoveEmptyDropsPathsMeasuredAsZero)
{
    file("full", 6);
    file("zero", 0);
    QDir(m_root).mkpath(QStringLiteral("hollow"));
    m_list.Add(at("full") + u';' + at("zero"));
    m_list.Add(at("hollow"));
    m_list.Add(at("gone"));
    // Before measuring, sizes are -1 and nothing may be dropped. Afterwards the zero-length file
    // leaves its group and the hollow folder goes, but "gone" stays: its size is still unknown,
    // not zero.
    EXPECT_FALSE(m_list.RemoveEmpty());
    m_list.CalcSizes();
    EXPECT_TRUE(m_list.RemoveEmpty());
    EXPECT_EQ(paths(), (std::vector<QString>{at("full"), at("gone")}));
    EXPECT_EQ(m_list.Items[0]->Bytes, 6);
    EXPECT_FALSE(m_list.RemoveEmpty());
}

TEST_F(ScanningTest, AddFromFolderAppendsEveryEntryOnce)
{
    file("src/one.txt", 1);
    file("src/two.txt", 2);
    file("src/.three", 3);
    file("src/sub/deep", 4);
    // Two of the four entries are in the list already, so the folder may add two more: the hidden
    // file, and the subfolder as a single entry whose contents are not listed.
    m_list.Add(at("src/one.txt"));
    m_list.Add(at("src/two.txt"));
    m_list.SortMode = smNameAsc;
    m_list.Stale = false;
    m_list.AddFromFolder(at("src"));
    ASSERT_EQ(m_list.Count(), 4);
    // Entries put at the end break the sorted order, so the sort mode is given up. When nothing is
    // added, as in the second call below, both the mode and Stale must stay.
    EXPECT_EQ(m_list.SortMode, 0);
    EXPECT_TRUE(m_list.Stale);
    std::map<QString, quint32> added;
    for (int i = 2; i < 4; ++i) {
        const TElement &element = *m_list.Items[size_t(i)];
        ASSERT_EQ(element.ItemCount(), 1);
        EXPECT_TRUE(element.Checked);
        EXPECT_FALSE(element.Missing);
        // Adding looks an entry up but does not measure it, so the size is still -1.
        EXPECT_EQ(element.Bytes, -1);
        EXPECT_EQ(element.Items[0].Path, at("src/") + element.Items[0].Name().toString());
        added[element.Items[0].Name().toString()] = element.Items[0].Attributes;
    }
    EXPECT_EQ(added, (std::map<QString, quint32>{{".three", faHidden}, {"sub", faDirectory}}));

    m_list.SortMode = smSizeDesc;
    m_list.Stale = false;
    // The trailing slash must not end up doubled in the paths; otherwise the entries would look
    // new and be added a second time.
    m_list.AddFromFolder(at("src/"));
    EXPECT_EQ(m_list.Count(), 4);
    EXPECT_EQ(m_list.SortMode, smSizeDesc);
    EXPECT_FALSE(m_list.Stale);
}

// Names that differ only by case are two files here: the folder gives both.
TEST_F(ScanningTest, AddFromFolderKeepsNamesDifferingOnlyByCase)
{
    file("shots/photo.JPG", 1);
    file("shots/photo.jpg", 2);
    m_list.Add(at("shots/photo.jpg"));
    m_list.AddFromFolder(at("shots"));
    // The path already listed is refused and its twin is appended, so duplicates are told apart by
    // exact case. This needs a file system that does the same.
    ASSERT_EQ(m_list.Count(), 2);
    EXPECT_EQ(m_list.Items[0]->GetPaths(), at("shots/photo.jpg"));
    EXPECT_EQ(m_list.Items[1]->GetPaths(), at("shots/photo.JPG"));
}

// Entries come by name as a file manager lists them (the list's comparison,
// blind to case), whatever order the file system keeps; names equal but for
// case come in code-point order.
TEST_F(ScanningTest, AddFromFolderAddsEntriesByName)
{
    for (const char *name : {"music/s5", "music/s0", "music/B", "music/s4", "music/photo.jpg", "music/a",
                             "music/s2", "music/photo.JPG", "music/c", "music/s10"})
        file(name, 1);
    // A folder among the files shows that folders are not put first: s3 has to come between s2 and
    // s4.
    QDir(m_root).mkpath(QStringLiteral("music/s3"));
    m_list.AddFromFolder(at("music"));
    std::vector<QString> expected;
    // Names compare character by character and not by numeric value, so s10 comes before s2.
    // Capital B falls between a and c, and photo.JPG precedes photo.jpg because J has the lower
    // code point.
    for (const char *name : {"a", "B", "c", "photo.JPG", "photo.jpg", "s0", "s10", "s2", "s3", "s4", "s5"})
        expected.push_back(at("music/") + QString::fromUtf8(name));
    EXPECT_EQ(paths(), expected);
}

TEST_F(ScanningTest, AddFromFolderOfNothingAddsNothing)
{
    file("plain", 1);
    QDir(m_root).mkpath(QStringLiteral("empty"));
    // One list serves all the cases, so the count must still be 0 after each. The plain file is
    // tried with and without a slash, since it exists but has no entries to give.
    for (const QString &folder : {at("none"), at("plain"), at("empty"), QString(), at("plain/")}) {
        m_list.AddFromFolder(folder);
        EXPECT_EQ(m_list.Count(), 0) << folder.toStdString();
    }
}

TEST_F(ScanningTest, AddFromFolderWithNonAsciiNamesAndALargeFolder)
{
    file("many/Ärger.txt", 1);
    file("many/日本語", 1);
    for (int i = 0; i < 300; ++i)
        file(QStringLiteral("many/f%1").arg(i).toUtf8().constData(), 0);
    m_list.AddFromFolder(at("many"));
    EXPECT_EQ(m_list.Count(), 302);
    // No folder has this name in capitals, so nothing is added. Matching the name without regard
    // to case would find the folder instead.
    m_list.AddFromFolder(at("MANY"));
    EXPECT_EQ(m_list.Count(), 302);
    // These paths come from the source text and the listed ones from reading the folder. They have
    // to be equal as strings, or the same file would be in the list twice.
    m_list.Add(at("many/Ärger.txt"));
    m_list.Add(at("many/日本語"));
    EXPECT_EQ(m_list.Count(), 302);
    m_list.RefreshAll();
    for (const auto &element : m_list.Items)
        EXPECT_FALSE(element->Missing) << element->GetPaths().toStdString();
}

namespace {

// The fields a measure may write, element by element.
std::vector<QString> measuredState(const TElements &list)
{
    // Elements are written in list order, so the comparison also notices a list that was sorted
    // again by a measure that should have left it alone.
    std::vector<QString> out;
    for (const auto &element : list.Items) {
        QString line = element->GetPaths() + u' ' + QString::number(element->Bytes);
        for (const TItem &item : element->Items)
            line += u' ' + QString::number(item.Bytes);
        out.push_back(line + u' ' + element->Unreadable);
    }
    return out;
}

} // namespace

// An unreadable folder in a group: the first one is on the element; measured
// again once it can be read, the mark goes.
TEST_F(ScanningTest, CalcSizeNamesTheFirstFolderThatCouldNotBeRead)
{
    file("ok/a", 5);
    file("c/in/b", 6);
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                      | QFile::ExeOther;
    // The temporary root is included because QTemporaryDir makes it for its owner alone. Another
    // user needs the execute bit on each folder along the way to reach the inner ones.
    for (const QString &folder : {m_root, at("ok"), at("c"), at("c/in")})
        ASSERT_TRUE(QFile::setPermissions(folder, open));
    const auto measure = [&] {
        // The measure runs without privileges because root can read a folder whatever its
        // permission bits say, and then nothing would be unreadable. A new element each time keeps
        // an earlier result from carrying over.
        return asUnprivileged([&] {
            TElement element;
            element.SetPaths(at("ok") + u';' + at("c"));
            element.CalcSize();
            return QStringList{QString::number(element.Bytes), QString::number(element.Items[1].Bytes),
                               element.Unreadable}
                .join(u'|')
                .toUtf8();
        });
    };
    ASSERT_TRUE(QFile::setPermissions(at("c/in"), {}));
    // The readable 5 bytes still count. The second item gets 0 and not -1, because c itself could
    // be read and just the folder inside it could not.
    EXPECT_EQ(measure(), "5|0|" + at("c/in").toUtf8());
    ASSERT_TRUE(QFile::setPermissions(at("c/in"), open));
    EXPECT_EQ(measure(), "11|6|");
}

TEST_F(ScanningTest, CancelledMeasureLeavesTheListAsItWas)
{
    // Ten thousand files make the walk long enough for another thread to cancel it part way.
    for (int f = 0; f < 100; ++f)
        for (int i = 0; i < 100; ++i)
            file(QStringLiteral("big/f%1/x%2").arg(f).arg(i).toUtf8().constData(), 0);
    file("single", 9);
    file("small/a", 3);
    m_list.Add(at("small"));
    m_list.Add(at("big"));
    m_list.Add(at("single"));
    // Values that no measure of these files would give: small holds 3 bytes, not 77. If a
    // cancelled measure wrote anything, measuredState would differ.
    m_list.Items[0]->Items[0].Bytes = 77;
    m_list.Items[0]->Bytes = 77;
    m_list.Items[0]->Unreadable = QStringLiteral("before");
    m_list.SortMode = smSizeAsc;
    const auto before = measuredState(m_list);

    MeasureProgress early;
    early.cancel();
    EXPECT_FALSE(m_list.CalcSizes(&early));
    EXPECT_EQ(measuredState(m_list), before);

    // Cancelled from another thread once the walk is under way.
    MeasureProgress late;
    std::thread canceller([&] {
        // Waiting for the first counted file makes sure that the cancel arrives during the walk
        // and not before it, which the early case covers already.
        while (late.files() == 0)
            std::this_thread::yield();
        late.cancel();
    });
    const bool done = m_list.CalcSizes(&late);
    late.cancel(); // in case the measure ended first
    canceller.join();
    // Which side wins is a matter of timing, so both results are allowed. The list has to be
    // unchanged just when the measure says that it was cancelled; the full measure below works
    // from either state.
    if (!done) {
        EXPECT_EQ(measuredState(m_list), before);
    }

    MeasureProgress full;
    EXPECT_TRUE(m_list.CalcSizes(&full));
    // The ascending sizes are 0, 3 and 9, which moves big to the front. The progress adds up to
    // 10000 + 1 + 1 files and 3 + 9 bytes, and the 77 set by hand is replaced.
    EXPECT_EQ(paths(), (std::vector<QString>{at("big"), at("small"), at("single")}));
    EXPECT_EQ(m_list.Items[1]->Bytes, 3);
    EXPECT_EQ(m_list.Items[1]->Unreadable, QString());
    EXPECT_EQ(full.files(), 10002);
    EXPECT_EQ(full.bytes(), 12);
}

// A name that is not valid UTF-8 is added, found, measured and kept by the
// list file like any other.
TEST_F(ScanningTest, NamesThatAreNotUtf8StayUsable)
{
    const QByteArray base = QFile::encodeName(at("raw"));
    ASSERT_TRUE(QDir().mkpath(at("raw")));
    // The bytes ff and fe do not occur in UTF-8, and e9 at the end of a name begins a sequence
    // that is not finished. The entries are made with POSIX calls, which take the bytes as they
    // are.
    const QByteArray fileName = base + "/bad\xff\xfe";
    const QByteArray folderName = base + "/caf\xe9";
    const int fd = open(fileName.constData(), O_CREAT | O_WRONLY, 0644);
    // Sets the length without writing any data; the measure needs no more than that.
    ASSERT_EQ(ftruncate(fd, 7), 0);
    close(fd);
    ASSERT_EQ(mkdir(folderName.constData(), 0755), 0);
    const int inner = open((folderName + "/in").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(ftruncate(inner, 4), 0);
    close(inner);

    m_list.AddFromFolder(at("raw"));
    ASSERT_EQ(m_list.Count(), 2);
    m_list.Sort(smNameAsc);
    m_list.CalcSizes();
    m_list.RefreshAll();
    std::map<QByteArray, qint64> measured;
    for (const auto &element : m_list.Items) {
        EXPECT_FALSE(element->Missing) << ShownFileName(element->GetPaths()).toStdString();
        // Encoding the listed path must give back the exact bytes used to create the entry, or
        // later lookups would ask for another name.
        measured[EncodeFileName(element->GetPaths())] = element->Bytes;
    }
    EXPECT_EQ(measured, (std::map<QByteArray, qint64>{{fileName, 7}, {folderName, 4}}));
    // Reading the folder again must produce the same strings as before, since duplicates are
    // recognised by them.
    m_list.AddFromFolder(at("raw"));
    EXPECT_EQ(m_list.Count(), 2);

    const QString listFile = at("list.txt");
    m_list.SaveToFile(listFile);
    TElements reread;
    reread.LoadFromFile(listFile);
    ASSERT_EQ(reread.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reread.Items[size_t(i)]->GetPaths(), m_list.Items[size_t(i)]->GetPaths());
        EXPECT_FALSE(reread.Items[size_t(i)]->Missing);
    }

    // The temporary folder is removed through Qt, which cannot name these.
    unlink(fileName.constData());
    unlink((folderName + "/in").constData());
    rmdir(folderName.constData());
}

// Adding with progress, stopped part way (after the first 256 paths or
// entries) or at the start: the list is as it was, its index too (the same
// paths are still refused, the others still added); run to the end, every
// path once, with progress up to the last report.
TEST_F(ScanningTest, StoppedAddLeavesTheListAsItWas)
{
    for (int i = 0; i < 700; ++i)
        file(QStringLiteral("many/f%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), 1);
    QStringList dropped;
    for (int i = 0; i < 700; ++i)
        dropped << at("many/f") + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    // One of the 700 paths is in the list beforehand. It must be refused later, and it marks the
    // front of the list in the checks at the end.
    m_list.Add(at("many/f005"));
    m_list.SortMode = smNameAsc;
    m_list.Stale = false;
    const std::vector<QString> before = paths();

    struct Case {
        const char *name;
        std::function<bool(const ListLoadProgress &)> add;
    };
    const Case cases[] = {
        {"paths", [&](const ListLoadProgress &p) { return m_list.AddPaths(dropped, p); }},
        {"folder", [&](const ListLoadProgress &p) { return m_list.AddFromFolder(at("many"), p); }},
    };
    for (const Case &c : cases) {
        // The callback returns done < stopAt. With 0 it refuses at its first report, and with 512
        // it lets smaller counts pass and stops once 512 is reached, when many paths have already
        // been handled.
        for (qint64 stopAt : {qint64(0), qint64(512)}) {
            qint64 lastTotal = -1;
            EXPECT_FALSE(c.add([&](qint64 done, qint64 total) {
                lastTotal = total;
                return done < stopAt;
            })) << c.name;
            // The total counts everything offered, including f005, which is going to be refused as
            // a duplicate.
            EXPECT_EQ(lastTotal, 700) << c.name;
            EXPECT_EQ(paths(), before) << c.name << stopAt;
            EXPECT_EQ(m_list.SortMode, smNameAsc) << c.name;
            EXPECT_FALSE(m_list.Stale) << c.name;
        }
    }
    qint64 lastDone = 0;
    ASSERT_TRUE(m_list.AddPaths(dropped, [&](qint64 done, qint64) {
        lastDone = done;
        return true;
    }));
    // The last report comes at 512 and none follows at 700, so a caller cannot wait for done to
    // equal total. The return value tells that the add is complete.
    EXPECT_EQ(lastDone, 512);
    ASSERT_EQ(m_list.Count(), 700);
    EXPECT_EQ(m_list.Items[0]->GetPaths(), at("many/f005"));
    // After f005 the new paths follow in the order given. That f000 is accepted at all shows that
    // the stopped adds left no trace of it in the index.
    EXPECT_EQ(m_list.Items[1]->GetPaths(), at("many/f000"));
    // An empty callback is allowed and means that no progress is wanted. All 700 entries are known
    // by now, and adding nothing still counts as a completed add.
    EXPECT_TRUE(m_list.AddFromFolder(at("many"), {}));
    EXPECT_EQ(m_list.Count(), 700);
}
