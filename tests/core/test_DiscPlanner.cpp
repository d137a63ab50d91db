// Planning onto real media: every planned disk fits, measured by xorriso, and
// the bytes-only plan is the one the collating methods always made.
#include "CapturedTrees.h"
#include "DiscDataSets.h"
#include "DiscFixtures.h"
#include "DiscImageSize.h"
#include "DiscMedium.h"
#include "DiscPlanner.h"
#include "DiscTreeWalk.h"
#include "DiskImageCheck.h"
#include "DiskLayout.h"
#include "Elements.h"
#include "DiscImageFormat.h"
#include "OnDiscCost.h"
#include "FileNameCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace discfixtures;

namespace {

const TDiscMedium &medium(const char *key)
{
    const TDiscMedium *m = FindDiscMedium(QString::fromLatin1(key));
    EXPECT_NE(m, nullptr) << key;
    return *m;
}

void fill(TElements &list, const QStringList &paths)
{
    for (const QString &p : paths)
        list.Add(p);
    list.CalcSizes();
}

// Every item path of a disk's members with its name at the root, clashes
// renamed as the writer renames them.
void diskPaths(const TDisk &disk, QStringList &paths, QStringList &names)
{
    // The set starts empty for each disk, since the same name on two disks is no clash. Of three
    // items called a.jpg on one disk, the first keeps its name, the second becomes "a.jpg (2)" and
    // the third "a.jpg (3)". The comparison is case-sensitive, so A.jpg and a.jpg both stay as
    // they are.
    QSet<QString> taken;
    for (const TElement *e : disk.Members)
        for (const TItem &item : e->Items) {
            QString candidate = item.Name().toString();
            for (int n = 2; taken.contains(candidate); ++n)
                candidate = item.Name().toString() + QStringLiteral(" (%1)").arg(n);
            taken.insert(candidate);
            paths << item.Path;
            names << candidate;
        }
}

// xorriso's -print-size (pad included) of every real disk of the list.
std::vector<qint64> xorrisoDiskSectors(const TElements &list)
{
    // Entry i of the result belongs to list.Disks[4 + i]: the first four slots are not numbered
    // disks, so disk 1 sits at index 4. Callers rely on this order when they set these figures
    // against those of CheckDiskImages.
    std::vector<qint64> sectors;
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        QStringList paths, names;
        diskPaths(list.Disks[size_t(4 + i)], paths, names);
        sectors.push_back(xorrisoSectors(paths, Xorriso::PrintSize, names));
    }
    return sectors;
}

// The numbers come in the list's current order, so comparing two results checks the disk at every
// position and not just how many elements each disk got. Elements on no real disk contribute their
// special number, such as DiskOversized.
std::vector<int> diskNumbers(const TElements &list)
{
    std::vector<int> numbers;
    for (const auto &e : list.Items)
        numbers.push_back(e->DiskNo);
    return numbers;
}

// One data set planned onto one medium. Make writes its files into the given folder and returns
// their paths; Medium is a key that medium() looks up.
struct TMediumCase {
    const char *Name;
    QStringList (*Make)(const QString &folder);
    const char *Medium;
    int MinDisks; // the plan needs at least this many disks
};

// MinDisks keeps a case from passing without testing the step from one disk to the next: a data
// set that shrank until it fitted on a single disk would fail the cases that ask for 2. The huge
// files appear twice, with a different demand on each medium.
const TMediumCase kMediumCases[] = {
    {"small files", makeSmallFiles, "MediumCdr74", 2},
    {"photos", makeManyPhotos, "MediumCdr80", 2},
    {"huge files", makeHugeFiles, "MediumDvdPlusRDL", 2},
    {"huge files", makeHugeFiles, "MediumBdr25", 1},
    {"deep tree, long names", makeDeepTree, "MediumCdr74", 1},
    {"names differing in case", makeCaseNames, "MediumDvdMinusR", 1},
};

// Pointers to member functions, so that one loop can run a test with both methods. PlanDisks takes
// them as they are; a direct call needs the form (list.*method)(...).
const std::pair<const char *, TCollateMethod> kMethods[] = {
    {"standard", &TElements::CollateStandard},
    {"fast", &TElements::CollateFast},
};

} // namespace

TEST(DiscPlanner, EveryDiskFitsItsMedium)
{
    for (const TMediumCase &c : kMediumCases) {
        // Each case gets its own folder, deleted with its files at the end of the loop body. Both
        // methods plan the same files, but each on a new list, because planning writes into the
        // list.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QStringList paths = c.Make(dir.path());
        const TDiscMedium &m = medium(c.Medium);
        for (const auto &[methodName, method] : kMethods) {
            SCOPED_TRACE(std::string(c.Name) + " on " + c.Medium + ", " + methodName);
            TElements list;
            fill(list, paths);
            CapturedTrees contents;
            PlanDisks(list, {&m, 0, DiskPlacement::AtRoot}, method, 0, contents);
            EXPECT_EQ(list.DiskCapacity, m.bytes());
            ASSERT_GE(list.UsedDiskCount, c.MinDisks);
            const auto checks = CheckDiskImages(list, contents, m.bytes());
            const auto theirs = xorrisoDiskSectors(list);
            for (size_t i = 0; i < checks.size(); ++i) {
                EXPECT_TRUE(checks[i].Fits) << "disk " << checks[i].Number;
                // Without this lower limit a size of zero or less from xorriso would pass the two
                // comparisons below and hide that nothing was measured.
                EXPECT_GT(theirs[i], 0);
                EXPECT_LE(theirs[i], m.Sectors) << "disk " << checks[i].Number;
                // Ours is the image as written; xorriso's estimate may be a little short.
                EXPECT_GE(checks[i].DiscBytes / DiscSectorBytes, theirs[i]);
                // DataBytes has to be the same figure the list keeps for the disk, file contents
                // alone. What the image adds to them shows up in DiscBytes.
                EXPECT_EQ(checks[i].DataBytes, list.Disks[4 + i].UsedBytes);
                std::printf("  %s on %s, %s, disk %d: %lld sectors (xorriso %lld) of %lld, %.3f %% left\n", c.Name,
                            c.Medium, methodName, checks[i].Number,
                            qlonglong(checks[i].DiscBytes / DiscSectorBytes), qlonglong(theirs[i]),
                            qlonglong(m.Sectors), 100.0 * double(checks[i].FreeBytes) / double(m.bytes()));
            }
        }
    }
}

// The fault the media guard against: a disk filled to the byte does not fit.
TEST(DiscPlanner, BytesOnlyPlanOfSmallFilesOverflows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList paths = makeSmallFiles(dir.path());
    const TDiscMedium &m = medium("MediumCdr74");
    TElements list;
    fill(list, paths);
    CapturedTrees contents;
    // There is no medium here, just its size as a byte capacity, so the method packs by file
    // length alone. On the disc a file takes whole 2048-byte sectors and a directory record as
    // well: one of 100 bytes uses up 2048. That overhead pushes disk 1 past the medium.
    PlanDisks(list, {nullptr, m.bytes(), DiskPlacement::AtRoot}, &TElements::CollateStandard, 0, contents);
    const auto theirs = xorrisoDiskSectors(list);
    ASSERT_FALSE(theirs.empty());
    EXPECT_GT(theirs[0], m.Sectors);
    const auto checks = CheckDiskImages(list, contents, m.bytes());
    EXPECT_FALSE(checks[0].Fits);
    EXPECT_LT(checks[0].FreeBytes, 0);
}

// In bytes the plan is the method's own, disk for disk.
TEST(DiscPlanner, BytesOnlyIsTheMethodItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList paths = makeManyPhotos(dir.path());
    for (const auto &[methodName, method] : kMethods) {
        for (const int limit : {0, 2}) {
            SCOPED_TRACE(std::string(methodName) + " limit " + std::to_string(limit));
            TElements direct, planned;
            fill(direct, paths);
            fill(planned, paths);
            // Called directly, the method takes its capacity from the list, so it must be set
            // first; PlanDisks sets it from its target. 734003200 is 700 * 1024 * 1024.
            direct.DiskCapacity = 734003200;
            (direct.*method)(limit, {});
            CapturedTrees contents;
            PlanDisks(planned, {nullptr, 734003200, DiskPlacement::AtRoot}, method, limit, contents);
            EXPECT_EQ(diskNumbers(planned), diskNumbers(direct));
            EXPECT_EQ(planned.UsedDiskCount, direct.UsedDiskCount);
            EXPECT_EQ(planned.DiskCapacity, 734003200);
        }
    }
}

// Of elements that cost the same on the disc, the one with more data comes
// first, and equal data goes by name, as sorting by size does.
TEST(DiscPlanner, EqualCostsPutMoreDataFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One sector each and names of one length: one cost.
    const std::pair<const char *, qint64> files[] = {
        {"b.bin", 1000}, {"d.bin", 1500}, {"a.bin", 2000}, {"c.bin", 1500}, {"e.bin", 2048}};
    QStringList paths;
    for (const auto &[name, bytes] : files) {
        paths << dir.path() + QLatin1Char('/') + QLatin1String(name);
        makeFile(paths.last(), bytes);
    }
    for (const auto &[methodName, method] : kMethods) {
        SCOPED_TRACE(methodName);
        TElements list;
        fill(list, paths);
        CapturedTrees contents;
        PlanDisks(list, {&medium("MediumCdr80"), 0, DiskPlacement::AtRoot}, method, 0, contents);
        QStringList order;
        for (const auto &e : list.Items) {
            order << e->Items[0].Name().toString();
            EXPECT_EQ(e->SizeTie, 0);
        }
        // The files went in as b, d, a, c, e. By size they come out as 2048, 2000, 1500, 1500,
        // 1000. The two of 1500 show the name rule: c.bin precedes d.bin although it was added
        // later, so a sort that kept the order of adding would fail.
        EXPECT_EQ(order, QStringList({"e.bin", "a.bin", "c.bin", "d.bin", "b.bin"}));
        EXPECT_EQ(list.SortMode, smSizeDesc);
    }
}

// Oversized stays oversized, empty stays empty, fixed disks stay fixed.
TEST(DiscPlanner, OversizedEmptyAndFixedElements)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeFile(dir.path() + QStringLiteral("/big.iso"), Q_INT64_C(800) << 20);   // more than a CD
    makeFile(dir.path() + QStringLiteral("/fits.bin"), 700000000);             // fits in bytes and on the disc
    makeFile(dir.path() + QStringLiteral("/empty.txt"), 0);
    makeFile(dir.path() + QStringLiteral("/fixed.bin"), 1000);
    TElements list;
    fill(list, {dir.path() + QStringLiteral("/big.iso"), dir.path() + QStringLiteral("/fits.bin"),
                dir.path() + QStringLiteral("/empty.txt"), dir.path() + QStringLiteral("/fixed.bin")});
    // Index 3 is still fixed.bin here because nothing has sorted the list yet. Unchecked and with
    // a disk number set, the element counts as fixed, and the plan has to leave it on disk 1.
    list.Items[3]->Checked = false;
    list.Items[3]->DiskNo = 1;
    CapturedTrees contents;
    PlanDisks(list, {&medium("MediumCdr80"), 0, DiskPlacement::AtRoot}, &TElements::CollateStandard, 0, contents);
    // Planning may reorder the elements, so from here on they are looked up by name. 999 matches
    // none of the numbers expected below, so a missing element fails its check.
    auto diskOf = [&list](const char *name) {
        for (const auto &e : list.Items)
            if (e->Items[0].Name() == QLatin1String(name))
                return e->DiskNo;
        return 999;
    };
    EXPECT_EQ(diskOf("big.iso"), DiskOversized);
    // Disk 1 holds just 1000 bytes, yet this file starts disk 2: a fixed disk is not topped up,
    // and the numbering goes on after it.
    EXPECT_EQ(diskOf("fits.bin"), 2);
    EXPECT_EQ(diskOf("empty.txt"), DiskEmpty);
    EXPECT_EQ(diskOf("fixed.bin"), 1);
    EXPECT_EQ(list.GetOversized()->UsedBytes, Q_INT64_C(800) << 20);
    // GetDisk counts from zero while DiskNo counts from one: GetDisk(1) is disk 2, which holds
    // fits.bin alone.
    EXPECT_EQ(list.GetDisk(1)->UsedBytes, 700000000);
    const auto checks = CheckDiskImages(list, contents, medium("MediumCdr80").bytes());
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].Fits);
    EXPECT_TRUE(checks[1].Fits);
}

// The bound never falls below the exact size, on trees of every shape here.
TEST(DiscPlanner, BoundCoversTheExactSize)
{
    const std::pair<const char *, QStringList (*)(const QString &)> sets[] = {
        {"tiny", makeTinyFiles}, {"deep", makeDeepTree}, {"case", makeCaseNames}, {"huge", makeHugeFiles}};
    for (const auto &[name, make] : sets) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TElements list;
        fill(list, make(dir.path()));
        CapturedTrees contents;
        contents.captureAll(list);
        // The bound is a plain sum: the fixed part of a disk once, then a cost for each element
        // that takes no account of its neighbours. A plan can therefore add elements one by one,
        // but the sum is usable just as long as it is no smaller than the real layout.
        qint64 bound = DiskFixedBytes();
        std::vector<const DiscTree *> trees;
        for (const auto &e : list.Items) {
            trees.push_back(contents.find(*e));
            bound += ElementCost(*trees.back());
        }
        const qint64 exact = (ExactImageSectors(trees) + DiscImageFormat::mkisofsPadSectors) * DiscSectorBytes;
        EXPECT_GE(bound, exact) << name;
        std::printf("  %s: bound %lld, exact with pad %lld bytes (%.3f %% above)\n", name, qlonglong(bound),
                    qlonglong(exact), 100.0 * double(bound - exact) / double(exact));
    }
}

// An element of files alone is costed from its names and sizes, without
// capturing a tree: the same bound as its tree's, for every kind of name.
TEST(DiscPlanner, FilesAloneCostWhatTheirTreeCosts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + QLatin1Char('/');
    // The name is put together as bytes because \xff\xfe is not valid UTF-8. DecodeFileName turns
    // it into a QString that still opens the file, and the same call below puts the path into the
    // list.
    const QByteArray raw = QFile::encodeName(d) + QByteArray("not utf-8 \xff\xfe.bin");
    {
        QFile f(DecodeFileName(raw));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    makeFile(d + QStringLiteral("plain.txt"), 5000);
    makeFile(d + QStringLiteral("Grüße aus Köln.jpg"), 123456);
    makeFile(d + QStringLiteral("\U0001F4F7 camera roll.heic"), 4096);
    makeFile(d + QStringLiteral("%1.bin").arg(QString(200, QLatin1Char('n'))), 1);
    makeFile(d + QStringLiteral("grown.bin"), 10);
    TElements list;
    for (const QString &p : {d + QStringLiteral("plain.txt"), d + QStringLiteral("Grüße aus Köln.jpg"),
                             d + QStringLiteral("\U0001F4F7 camera roll.heic"), DecodeFileName(raw),
                             d + QStringLiteral("%1.bin").arg(QString(200, QLatin1Char('n')))})
        list.Add(p);
    // Semicolons join three paths into one element, which makes six elements in all: five single
    // files and this group. gone.bin is not created, so the group also covers a missing file.
    list.Add(d + QStringLiteral("plain.txt;") + d + QStringLiteral("grown.bin;") + d + QStringLiteral("gone.bin"));
    list.CalcSizes();
    // A path never measured takes its current length.
    list.Items.back()->Items[1].Bytes = -1;
    // The file grows after CalcSizes, so a cost based on the earlier length would come out
    // differently: 10 bytes fill one 2048-byte sector, 70000 bytes need 35.
    makeFile(d + QStringLiteral("grown.bin"), 70000);
    ASSERT_EQ(list.Count(), 6);
    const QList<QByteArray> ancestors{"photos", "2024 \xc3\xa9t\xc3\xa9"};
    for (const auto &e : list.Items) {
        SCOPED_TRACE(e->GetFullName().toStdString());
        EXPECT_EQ(FilesElementCost(*e), ElementCost(CaptureDiscTree(*e)));
        EXPECT_EQ(FilesElementCost(*e, ancestors), ElementCost(CaptureDiscTree(*e), ancestors));
    }
}

// Keeping the folder structure puts each path below the folders between the
// common base and it; those folders cost records and sectors of their own.
TEST(DiscPlanner, KeepStructureFitsToo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    const auto sizes = randomSizes(140, 1 << 20, 12 << 20, 17);
    for (int i = 0; i < 140; ++i) {
        QString folder = dir.path() + QStringLiteral("/photos");
        // i % 4 sets the depth and i % 7 the trip. File 5 goes into "trip 5 level 0", file 7 into
        // "trip 0 level 0/trip 0 level 1/trip 0 level 2". File 4 lies directly in photos, which
        // keeps photos itself the common folder.
        for (int level = 0; level < i % 4; ++level)
            folder += QStringLiteral("/trip %1 level %2").arg(i % 7).arg(level);
        const QString path = folder + QStringLiteral("/P%1.jpg").arg(i);
        makeFile(path, sizes[size_t(i)]);
        paths << path;
    }
    const TDiscMedium &m = medium("MediumCdr80");
    TElements list;
    fill(list, paths);
    CapturedTrees contents;
    PlanDisks(list, {&m, 0, DiskPlacement::KeepStructure}, &TElements::CollateStandard, 0, contents);
    ASSERT_GE(list.UsedDiskCount, 2);
    const QString base = DiskLayout::commonFolder(paths);
    EXPECT_EQ(base, dir.path() + QStringLiteral("/photos"));
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        QStringList diskPaths, names;
        for (const TElement *e : list.Disks[size_t(4 + i)].Members) {
            diskPaths << e->Items[0].Path;
            // The + 1 skips the slash after the base, so file 5 is named "trip 5 level 0/P5.jpg".
            // The local list diskPaths hides the helper of that name, whose names at the root
            // would not match this placement.
            names << e->Items[0].Path.mid(base.size() + 1);
        }
        const qint64 theirs = xorrisoSectors(diskPaths, Xorriso::PrintSize, names);
        EXPECT_GT(theirs, 0);
        EXPECT_LE(theirs, m.Sectors) << "disk " << i + 1;
        std::printf("  keeping folders, disk %d: xorriso %lld of %lld sectors\n", i + 1, qlonglong(theirs),
                    qlonglong(m.Sectors));
    }
}
