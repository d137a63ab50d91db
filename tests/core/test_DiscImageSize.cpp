// The exact image size that libisofs lays out from names and sizes alone,
// against xorriso's own measure of the same files (-no-pad).
#include "DiscDataSets.h"
#include "DiscFixtures.h"
#include "DiscImageSize.h"
#include "DiscTreeWalk.h"
#include "DiscContents.h"
#include "DiskImageCheck.h"
#include "DiskLayout.h"
#include "DiskWriteJob.h"
#include "Elements.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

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

// The image this program writes has exactly the size measured for it: the
// writer and the measure share one format (a tree deeper than eight levels
// and names that need Rock Ridge continuation areas show any difference).
TEST(DiscImageSize, OurWrittenImageIsWhatWasMeasured)
{
    QTemporaryDir dir;
    QTemporaryDir into;
    ASSERT_TRUE(dir.isValid() && into.isValid());
    const QStringList paths = makeDeepTree(dir.path() + QStringLiteral("/set"));
    TElements list;
    for (const QString &p : paths) {
        list.SetCount(list.Count() + 1);
        TElement *e = list.GetElement(list.Count() - 1);
        e->SetPaths(p);
        e->CalcSize();
        e->DiskNo = 1;
    }
    list.CalcDisks();
    DiscContents contents;
    const std::vector<TDiskImageSize> measured = CheckDiskImages(list, contents, Q_INT64_C(1) << 40);
    ASSERT_EQ(measured.size(), 1u);
    ASSERT_GT(measured[0].ImageBytes, 0);

    DiskWriteOptions options;
    options.form = DiskForm::Image;
    options.targetFolder = into.path();
    options.label = QStringLiteral("T");
    options.verify = false;
    DiskWriteJob job(DiskLayout::plan(list, DiskLayout::Placement::AtRoot), options);
    const QList<DiskWriteResult> results = job.run();
    ASSERT_EQ(results.size(), 1);
    ASSERT_EQ(results[0].status, DiskWriteResult::Status::Written) << results[0].message.toStdString();
    EXPECT_EQ(QFileInfo(results[0].path).size(), measured[0].ImageBytes);
}
