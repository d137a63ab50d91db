// The exact image size that libisofs lays out from names and sizes alone,
// against xorriso's own measure of the same files (-no-pad).
#include "DiscDataSets.h"
#include "DiscFixtures.h"
#include "DiscImageSize.h"
#include "DiscTreeWalk.h"
#include "CapturedTrees.h"
#include "DiskImageCheck.h"
#include "DiskLayout.h"
#include "DiskWriteJob.h"
#include "Elements.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace discfixtures;

namespace {

// The names the elements get at the disc's root: clashes become "name (2)".
QStringList rootNames(const QStringList &paths)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString &p : paths) {
        const QString name = QFileInfo(p).fileName();
        QString candidate = name;
        for (int n = 2; taken.contains(candidate); ++n)
            candidate = name + QStringLiteral(" (%1)").arg(n);
        taken.insert(candidate);
        names << candidate;
    }
    return names;
}

qint64 ourSectors(const QStringList &paths)
{
    std::vector<DiscTree> trees;
    for (const QString &p : paths) {
        TElement e;
        e.SetPaths(p);
        e.CalcSize();
        trees.push_back(CaptureDiscTree(e));
    }
    std::vector<const DiscTree *> pointers;
    for (const DiscTree &t : trees)
        pointers.push_back(&t);
    return ExactImageSectors(pointers);
}

struct TCase {
    TDataSet Set;
    // Compared with the image xorriso writes; false for sets too large to
    // write in a test, which are compared with its -print-size estimate.
    bool Write;
};

const TCase kCases[] = {
    {{"tiny files", makeTinyFiles}, true},
    {{"photos", makePhotos}, true},
    {{"huge files", makeHugeFiles}, false},
    {{"deep tree, long names", makeDeepTree}, true},
    {{"names differing in case", makeCaseNames}, true},
};

} // namespace

// xorriso's -print-size asks libisofs for the size of an image whose writing
// will be cancelled, and such a size leaves out the MD5 attribute each file
// carries in its directory record: it can be short by some sectors. Ours is
// the length of the image xorriso really writes.
TEST(DiscImageSize, SameAsTheImageXorrisoWrites)
{
    for (const TCase &c : kCases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QStringList paths = c.Set.Make(dir.path());
        const QStringList names = rootNames(paths);
        const qint64 ours = ourSectors(paths);
        const qint64 estimate = xorrisoSectors(paths, Xorriso::PrintSizeNoPad, names);
        ASSERT_GT(estimate, 0) << c.Set.Name;
        if (c.Write)
            EXPECT_EQ(ours, xorrisoSectors(paths, Xorriso::WrittenNoPad, names)) << c.Set.Name;
        else
            EXPECT_EQ(ours, estimate) << c.Set.Name;
        // The estimate misses at most the checksum fields, 16 bytes a file.
        EXPECT_GE(ours, estimate) << c.Set.Name;
        std::printf("%-26s ours %lld, xorriso -print-size -no-pad %lld\n", c.Set.Name, qlonglong(ours), qlonglong(estimate));
    }
}

// The image this program writes has exactly the size measured for it, at the
// root and with the folder structure kept: the writer and the measure share
// one format and one layout (a tree deeper than eight levels, names that need
// Rock Ridge continuation areas, names that clash without regard to case, and
// elements two levels below the common folder show any difference).
TEST(DiscImageSize, OurWrittenImageIsWhatWasMeasured)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList paths = makeDeepTree(dir.path() + QStringLiteral("/set/deep"))
        + makeCaseNames(dir.path() + QStringLiteral("/set/x/case"));
    TElements list;
    for (const QString &p : paths) {
        list.SetCount(list.Count() + 1);
        TElement *e = list.GetElement(list.Count() - 1);
        e->SetPaths(p);
        e->CalcSize();
        e->DiskNo = 1;
    }
    list.CalcDisks();
    const struct {
        const char *name;
        DiskPlacement layout;
        DiskLayout::Placement placement;
    } cases[] = {
        {"at root", DiskPlacement::AtRoot, DiskLayout::Placement::AtRoot},
        {"keep structure", DiskPlacement::KeepStructure, DiskLayout::Placement::KeepStructure},
    };
    qint64 rootBytes = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CapturedTrees contents;
        const std::vector<TDiskImageSize> measured = CheckDiskImages(list, contents, Q_INT64_C(1) << 40, c.layout);
        ASSERT_EQ(measured.size(), 1u);
        ASSERT_GT(measured[0].ImageBytes, 0);

        QTemporaryDir into;
        ASSERT_TRUE(into.isValid());
        DiskWriteOptions options;
        options.form = DiskForm::Image;
        options.targetFolder = into.path();
        options.label = QStringLiteral("T");
        options.verify = false;
        DiskWriteJob job(DiskLayout::plan(list, c.placement), options);
        const QList<DiskWriteResult> results = job.run();
        ASSERT_EQ(results.size(), 1);
        ASSERT_EQ(results[0].status, DiskWriteResult::Status::Written) << results[0].message.toStdString();
        EXPECT_EQ(QFileInfo(results[0].path).size(), measured[0].ImageBytes);
        if (c.layout == DiskPlacement::AtRoot)
            rootBytes = measured[0].ImageBytes;
        else
            EXPECT_GT(measured[0].ImageBytes, rootBytes); // the folders above the elements take room
    }
}

// A tree deeper than the descriptors a process may hold, and longer than a
// path may be, is captured in full: the same walk measures and captures it.
TEST(DiscImageSize, CaptureReadsAnyDepth)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kLevels = 1000;
    int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < kLevels; ++level) {
        ASSERT_EQ(::mkdirat(fd, "level", 0777), 0);
        const int file = ::openat(fd, "f.dat", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::ftruncate(file, level + 1), 0);
        ::close(file);
        const int next = ::openat(fd, "level", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    ::close(fd);

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit few = saved;
    few.rlim_cur = 128;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    TElement e;
    e.SetPaths(dir.path() + QStringLiteral("/level"));
    e.CalcSize();
    const DiscTree tree = CaptureDiscTree(e);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(e.Bytes, qint64(kLevels) * (kLevels + 1) / 2 - 1); // files of 2 to kLevels bytes; the 1-byte one lies above
    EXPECT_EQ(tree.dataBytes(), e.Bytes);
    EXPECT_EQ(tree.nodes().size(), size_t(1 + 2 * (kLevels - 1))); // the top, then a folder and a file per level
}
