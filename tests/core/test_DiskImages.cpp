// Disk images written with libisofs, read back by xorriso: names, sizes and
// bytes, the recorded MD5, safe writing (overwrite, cancel, changed files,
// full targets).
#include "CapturedTrees.h"
#include "DiscImageFormat.h"
#include "DiscMedium.h"
#include "DiscPlanner.h"
#include "DiskFileList.h"
#include "DiskImageWriter.h"
#include "DiskNaming.h"
#include "DiskWriteFixture.h"
#include "../model/PrintQString.h"

#include <unistd.h>

using namespace writetest;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DiskImagesTest : public DiskWriteFixture {};

// Names that trip readers and writers of lists and images up.
const QString kAwkwardNames[] = {
    QStringLiteral("with spaces.txt"),
    QStringLiteral("a=b.txt"),
    QStringLiteral("back\\slash.txt"),
    QStringLiteral("Grüße ☃ 写真.txt"),
    QString(196, QLatin1Char('n')) + QStringLiteral(".txt"), // 200 bytes
};

} // namespace

TEST_F(DiskImagesTest, ImagesHoldEveryFileWithItsBytesAndTheirMd5Checks)
{
    QMap<QString, QByteArray> disk1, disk2;
    // The length depends on the name: a=b.txt has 7 characters and gets 1007 bytes, the name of
    // 200 characters gets 1200. Contents swapped between those two would show in both lengths.
    for (const QString &name : kAwkwardNames)
        disk1.insert(name, makeFile(QStringLiteral("loose/") + name, 1000 + name.size()));
    disk1.insert(QStringLiteral("Album"), "/");
    disk1.insert(QStringLiteral("Album/empty"), makeFile(QStringLiteral("Album/empty"), 0));
    disk1.insert(QStringLiteral("Album/sub"), "/");
    // The 7 bytes beyond 3 MiB leave the last sector partly filled, so a length rounded up to
    // whole sectors would be noticed.
    disk1.insert(QStringLiteral("Album/sub/big.bin"), makeFile(QStringLiteral("Album/sub/big.bin"), 3 * 1024 * 1024 + 7));
    ASSERT_EQ(::symlink("../empty", QFile::encodeName(source(QStringLiteral("Album/sub/link"))).constData()), 0);
    disk1.insert(QStringLiteral("Album/sub/link"), "-> ../empty");
    // A file and a folder, both called photos, meet at the root of one disk. The one added first
    // keeps its name; the other becomes "photos (2)", and its contents move below the new name.
    disk2.insert(QStringLiteral("photos"), makeFile(QStringLiteral("x/photos"), 5000));
    disk2.insert(QStringLiteral("photos (2)"), "/");
    disk2.insert(QStringLiteral("photos (2)/p.jpg"), makeFile(QStringLiteral("y/photos/p.jpg"), 70000));

    QStringList loose;
    for (const QString &name : kAwkwardNames)
        loose.append(QStringLiteral("loose/") + name);
    add(loose, 1); // a group: its files side by side at the root
    add({QStringLiteral("Album")}, 1);
    // There is no disk 2. results has two entries and results[1] is disk 3, so file names have to
    // come from the disk's number and not from its position among the results.
    add({QStringLiteral("x/photos")}, 3);
    add({QStringLiteral("y/photos")}, 3);

    const QList<DiskWriteResult> results = write(DiskForm::Image, QStringLiteral("Holiday 2024"));
    ASSERT_EQ(results.size(), 2);
    const QString image1 = target(QStringLiteral("Holiday 2024_01.iso"));
    const QString image3 = target(QStringLiteral("Holiday 2024_03.iso"));
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Verified) << results[0].message.toStdString();
    EXPECT_EQ(results[0].path, image1);
    EXPECT_EQ(results[1].status, DiskWriteResult::Status::Verified) << results[1].message.toStdString();
    EXPECT_EQ(results[1].path, image3);
    EXPECT_EQ(QDir(target()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Holiday 2024_01.iso"), QStringLiteral("Holiday 2024_03.iso"),
                           QStringLiteral("disk01-index.txt"), QStringLiteral("disk01.md5"),
                           QStringLiteral("disk03-index.txt"), QStringLiteral("disk03.md5")}));

    // The MD5 recorded in an image shows that it reads back as it was written, but not that it
    // holds the right files. That is why both images are also unpacked and compared with the
    // sources.
    expectMd5Passes(image1);
    expectMd5Passes(image3);
    const QString root1 = extract(image1, QStringLiteral("x1"));
    const QString root3 = extract(image3, QStringLiteral("x3"));
    EXPECT_EQ(treeOf(root1), disk1);
    EXPECT_EQ(treeOf(root3), disk2);
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), root1);
    expectChecksumsPass(target(QStringLiteral("disk03.md5")), root3);
    EXPECT_EQ(testsupport::readFile(target(QStringLiteral("disk03-index.txt"))),
              (source(QStringLiteral("x/photos")) + QStringLiteral(" -> photos\n") + source(QStringLiteral("y/photos"))
               + QStringLiteral(" -> photos (2)\n"))
                  .toUtf8());
    QByteArray info;
    runTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), image3, QStringLiteral("-pvd_info")}, &info);
    // The volume id is a restricted form of the label: "Holiday 2024" for disk 3 becomes upper
    // case with underscores, while the name of the image file keeps the label as it was given.
    EXPECT_TRUE(info.contains("Volume Id    : HOLIDAY_2024_03")) << info.toStdString();
}

TEST_F(DiskImagesTest, KeptStructureMirrorsTheTree)
{
    // The common folder of both elements is Photos, so it is dropped, while 2023 and 2024 stay
    // although neither was added itself. Placed at the root, the disk would begin with Rome and
    // Paris.
    makeFile(QStringLiteral("Photos/2023/Rome/a.jpg"), 100);
    makeFile(QStringLiteral("Photos/2024/Paris/b.jpg"), 200);
    add({QStringLiteral("Photos/2023/Rome")}, 1);
    add({QStringLiteral("Photos/2024/Paris")}, 1);
    const QList<DiskWriteResult> results = write(DiskForm::Image, QStringLiteral("T"), DiskLayout::Placement::KeepStructure);
    ASSERT_EQ(results.size(), 1);
    ASSERT_EQ(results[0].status, DiskWriteResult::Status::Verified) << results[0].message.toStdString();
    const QMap<QString, QByteArray> tree = treeOf(extract(results[0].path, QStringLiteral("x")));
    EXPECT_EQ(tree.keys(), QStringList({QStringLiteral("2023"), QStringLiteral("2023/Rome"), QStringLiteral("2023/Rome/a.jpg"),
                                        QStringLiteral("2024"), QStringLiteral("2024/Paris"),
                                        QStringLiteral("2024/Paris/b.jpg")}));
}

TEST_F(DiskImagesTest, FileOfMoreThanFourGibibytesIsMeasuredAsXorrisoMakesIt)
{
    const QString big = source(QStringLiteral("big.bin"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4500000000 is more than 4294967295, the largest length that a 32-bit field can hold. ISO
        // 9660 records the length of an extent in such a field, so this file needs more than one,
        // which -iso-level 3 allows.
        ASSERT_TRUE(file.resize(Q_INT64_C(4500000000))); // sparse
    }
    makeFile(QStringLiteral("small.txt"), 10);
    add({QStringLiteral("big.bin")}, 1);
    add({QStringLiteral("small.txt")}, 1);
    QString error;
    const QList<DiskFile> files = DiskFileList::collect(plans().first(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    DiskWriteControl control;
    DiskImageWriter writer(control);
    // Works out the size without writing an image. The result leaves out the pad, so xorriso is
    // run with -no-pad below to match.
    const qint64 size = writer.measure(files, QStringLiteral("T_01"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QByteArray output;
    ASSERT_EQ(runTool(QStringLiteral("xorriso"),
                      {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-iso-level"), QStringLiteral("3"),
                       QStringLiteral("-R"), QStringLiteral("-J"), QStringLiteral("--md5"), QStringLiteral("-no-pad"),
                       QStringLiteral("-print-size"), big, source(QStringLiteral("small.txt"))},
                      &output),
              0)
        << output.toStdString();
    const QList<QByteArray> lines = output.trimmed().split('\n');
    // The last line of the output is the size in 2048-byte sectors, and other messages may precede
    // it. The big file alone takes 2197266 of them, since 4500000000 / 2048 is 2197265.6 and the
    // rest needs a whole sector.
    EXPECT_EQ(size, lines.last().trimmed().toLongLong() * 2048) << output.toStdString();
    EXPECT_GT(size, Q_INT64_C(4500000000));
}

TEST_F(DiskImagesTest, ExistingImageIsReplacedOnlyAfterYes)
{
    makeFile(QStringLiteral("a.txt"), 100);
    add({QStringLiteral("a.txt")}, 1);
    const QString image = target(QStringLiteral("T_01.iso"));
    testsupport::writeFile(image, "old");
    DiskWriteOptions options;
    options.targetFolder = target();
    options.label = QStringLiteral("T");

    QStringList asked;
    {
        // Each run uses a new job with the same plans and options, so the three differ just in the
        // answer they get about the existing file.
        DiskWriteJob job(plans(), options);
        const QList<DiskWriteResult> results = job.run(); // no question: never replaced
        EXPECT_EQ(results[0].status, DiskWriteResult::Status::Skipped);
        EXPECT_EQ(results[0].message, QStringLiteral("\"%1\" exists and was not replaced").arg(image));
    }
    {
        DiskWriteJob job(plans(), options);
        job.setOverwriteQuestion([&](const QString &path) { asked.append(path); return false; });
        EXPECT_EQ(job.run()[0].status, DiskWriteResult::Status::Skipped);
    }
    // This is checked before the third run, whose question adds the path again. One entry means
    // that the second run asked exactly once.
    EXPECT_EQ(asked, QStringList{image});
    EXPECT_EQ(testsupport::readFile(image), QByteArray("old"));
    {
        DiskWriteJob job(plans(), options);
        job.setOverwriteQuestion([&](const QString &path) { asked.append(path); return true; });
        EXPECT_EQ(job.run()[0].status, DiskWriteResult::Status::Verified);
    }
    // The three bytes "old" could not pass this check, so it also shows that the file was really
    // replaced.
    expectMd5Passes(image);
}

TEST_F(DiskImagesTest, CancelInTheMiddleLeavesNoPartialFile)
{
    makeFile(QStringLiteral("first.bin"), 100);
    const QString big = source(QStringLiteral("big.bin"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(Q_INT64_C(400) * 1024 * 1024));
    }
    // The three disks cover the three states at the moment of cancelling: finished, under way and
    // not yet begun.
    add({QStringLiteral("first.bin")}, 1);
    add({QStringLiteral("big.bin")}, 2);
    add({QStringLiteral("first.bin")}, 3);
    DiskWriteOptions options;
    options.targetFolder = target();
    options.label = QStringLiteral("T");
    DiskWriteJob job(plans(), options);
    qint64 seenBeforeCancel = 0;
    QObject::connect(&job, &DiskWriteJob::progress, &job, [&](const DiskWriteProgress &p) {
        // The test for zero lets the body run once, even if more progress is reported after
        // cancel().
        if (p.diskNumber == 2 && p.diskBytesDone > 16 * 1024 * 1024 && seenBeforeCancel == 0) {
            seenBeforeCancel = p.diskBytesDone;
            EXPECT_EQ(p.file, big);
            EXPECT_EQ(p.diskBytesTotal, Q_INT64_C(400) * 1024 * 1024);
            job.cancel();
        }
    });
    const QList<DiskWriteResult> results = job.run();
    // If the job got through without reaching the condition above, the value is still 0, and the
    // test stops here with the real cause instead of at a puzzling status.
    ASSERT_GT(seenBeforeCancel, 0);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Verified);
    EXPECT_EQ(results[1].status, DiskWriteResult::Status::Cancelled);
    // A disk that was not begun still gets a result, so the results keep one entry for each
    // planned disk.
    EXPECT_EQ(results[2].status, DiskWriteResult::Status::Cancelled);
    EXPECT_EQ(QDir(target()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("T_01.iso"), QStringLiteral("disk01-index.txt"), QStringLiteral("disk01.md5")}));
}

TEST_F(DiskImagesTest, FileGrownAfterMeasuringIsRefused)
{
    makeFile(QStringLiteral("a.txt"), 100);
    makeFile(QStringLiteral("dir/b.txt"), 100);
    add({QStringLiteral("a.txt")}, 1);
    add({QStringLiteral("dir")}, 2);
    // Both files were measured at 100 bytes when they were added. One now grows and the other
    // shrinks; either has to be refused, because the disks were planned with the old sizes.
    testsupport::writeFile(source(QStringLiteral("a.txt")), QByteArray(150, 'a'));
    testsupport::writeFile(source(QStringLiteral("dir/b.txt")), QByteArray(90, 'b'));
    const QList<DiskWriteResult> results = write(DiskForm::Image);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
    EXPECT_EQ(results[0].message, QStringLiteral("\"%1\" changed size since it was measured (100 bytes then, 150 bytes now)")
                                      .arg(source(QStringLiteral("a.txt"))));
    EXPECT_EQ(results[1].status, DiskWriteResult::Status::Failed);
    // The message names the folder and not b.txt: this test does not call keepPlannedFolders, so
    // the planned contents of the folder are not at hand to find the file.
    EXPECT_EQ(results[1].message, QStringLiteral("\"%1\" changed size since it was measured (100 bytes then, 90 bytes now)")
                                      .arg(source(QStringLiteral("dir"))));
    EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// With the folders kept as planned, the message names the file inside the
// folder that went, changed or came, the first in path order.
TEST_F(DiskImagesTest, AFolderThatChangedSincePlanningNamesTheFile)
{
    struct Case {
        const char *what;
        std::function<void()> change;
        QString expected; // %1: the folder "Album"
    };
    const Case cases[] = {
        {"gone", [this] { QFile::remove(source(QStringLiteral("Album/sub/b.jpg"))); },
         QStringLiteral("\"%1/sub/b.jpg\" is gone since the disks were planned")},
        {"changed", [this] { makeFile(QStringLiteral("Album/sub/c.jpg"), 90); },
         QStringLiteral("\"%1/sub/c.jpg\" changed size since it was measured (300 bytes then, 90 bytes now)")},
        {"added", [this] { makeFile(QStringLiteral("Album/new/d.jpg"), 40); },
         QStringLiteral("\"%1/new/d.jpg\" was added since the disks were planned (40 bytes)")},
        {"first of two", [this] {
             // There are two differences but one message. Album/a.jpg sorts before
             // Album/sub/c.jpg, so the new file is the one named, although the removal happened
             // first.
             QFile::remove(source(QStringLiteral("Album/sub/c.jpg")));
             makeFile(QStringLiteral("Album/a.jpg"), 10);
         },
         QStringLiteral("\"%1/a.jpg\" was added since the disks were planned (10 bytes)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same three files. Without the rebuilt folder and the emptied
        // list, files removed or added by the case before would show up as differences in this
        // one.
        QDir(source(QStringLiteral("Album"))).removeRecursively();
        makeFile(QStringLiteral("Album/top.jpg"), 100);
        makeFile(QStringLiteral("Album/sub/b.jpg"), 200);
        makeFile(QStringLiteral("Album/sub/c.jpg"), 300);
        m_list.SetCount(0);
        add({QStringLiteral("Album")}, 1);
        // This has to stand between add and the change: the folder is kept as it was planned, and
        // the change is then found by comparison with that state.
        keepPlannedFolders();
        c.change();
        const QList<DiskWriteResult> results = write(DiskForm::Image);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
        EXPECT_EQ(results[0].message, c.expected.arg(source(QStringLiteral("Album"))));
    }
}

TEST_F(DiskImagesTest, FileThatChangesWhileTheImageIsWrittenStopsThatDisk)
{
    const QString path = source(QStringLiteral("a.bin"));
    makeFile(QStringLiteral("a.bin"), 4 * 1024 * 1024);
    add({QStringLiteral("a.bin")}, 1);
    QString error;
    // The collecting and writing steps are called directly, without a job, so that the file can be
    // changed between them. files still carries the length of 4194304 bytes.
    const QList<DiskFile> files = DiskFileList::collect(plans().first(), &error);
    ASSERT_TRUE(error.isEmpty());
    testsupport::writeFile(path, QByteArray(5 * 1024 * 1024, 'x')); // after the contents were read
    DiskWriteControl control;
    DiskImageWriter writer(control);
    // No job is there to tidy up, so the writer itself has to make sure that no part file remains.
    EXPECT_FALSE(writer.write(files, QStringLiteral("T_01"), target(QStringLiteral("t.iso.part")), 0, &error));
    EXPECT_EQ(error, QStringLiteral("\"%1\" changed size since it was measured (4194304 bytes then, 5242880 bytes now)").arg(path));
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("t.iso.part"))));
}

TEST_F(DiskImagesTest, FullTargetGivesAClearErrorAndNoHalfFile)
{
    const QString small = target(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (!mountTmpfs(small, 1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    makeFile(QStringLiteral("a.bin"), 3 * 1024 * 1024);
    add({QStringLiteral("a.bin")}, 1);
    DiskWriteOptions options;
    options.targetFolder = small;
    options.label = QStringLiteral("T");
    DiskWriteJob job(plans(), options);
    const QList<DiskWriteResult> results = job.run();
    // Read before unmounting, since the folder under the mount is empty and would make the last
    // check pass in any case.
    const QStringList left = QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    unmount(small);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
    EXPECT_TRUE(results[0].message.startsWith(QStringLiteral("Not enough free space in \"%1\": the image and its checksum lists need ").arg(small)))
        << results[0].message.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

// A file cut for a medium: every part but the last is as long as a disk of
// its own can hold, laid out exactly, so the image written for it, with the
// pad, fills the room (the medium less what parity keeps) to within a sector
// and no more; the parts read back by xorriso are the file again.
TEST_F(DiskImagesTest, SplitPartsFillTheirDiscToWithinASector)
{
    // 3000 sectors are 6144000 bytes, so the film has 2 * 6144000 + 12345 = 12300345 bytes. The
    // image's own records take room from the first two parts, so the third gets more than the
    // 12345 bytes left over by plain division.
    const TDiscMedium medium{QStringLiteral("Small"), QStringLiteral("Small"), 3000};
    const QByteArray film = makeFile(QStringLiteral("a/b/film.bin"), 2 * medium.bytes() + 12345);
    makeFile(QStringLiteral("x/note.txt"), 10);
    struct Case {
        const char *name;
        DiskPlacement placement;
        qint64 reserve;
    } cases[] = {
        {"at the root", DiskPlacement::AtRoot, 0},
        {"in its folders", DiskPlacement::KeepStructure, 0},
        {"room kept for parity", DiskPlacement::AtRoot, 77 * DiscSectorBytes + 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The images have the same names in each case, so the earlier ones have to go first or the
        // job would find them in its way.
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        m_list.Clear();
        // The disk number 0 leaves the choice to the plan, where other tests set the number
        // themselves.
        add({QStringLiteral("a/b/film.bin")}, 0);
        add({QStringLiteral("x/note.txt")}, 0);
        TPlanTarget plan{&medium, 0, c.placement, c.reserve};
        plan.Split = true;
        CapturedTrees contents;
        ASSERT_TRUE(PlanDisks(m_list, plan, &TElements::CollateStandard, 0, contents));
        m_list.CalcDisks();
        ASSERT_EQ(m_list.UsedDiskCount, 3);
        // The planner and the writer each have an enumeration for the placement, and the two must
        // agree. Kept folders need records and sectors on the disk; parts measured without them
        // would overfill it once the writer adds a and b.
        const auto placement = c.placement == DiskPlacement::KeepStructure ? DiskLayout::Placement::KeepStructure
                                                                            : DiskLayout::Placement::AtRoot;
        const QList<DiskWriteResult> results = write(DiskForm::Image, QStringLiteral("T"), placement);
        ASSERT_EQ(results.size(), 3);
        for (const DiskWriteResult &r : results)
            ASSERT_EQ(r.status, DiskWriteResult::Status::Verified) << r.message.toStdString();
        QByteArray joined;
        for (int n = 1; n <= 3; ++n) {
            const QString image = results[n - 1].path;
            // The written image has no pad, so it is added here to get the room taken on the disc.
            const qint64 onDisc = QFileInfo(image).size() + DiscImageFormat::mkisofsPadSectors * DiscSectorBytes;
            // Images are whole sectors, so these two limits leave a single size. Without a reserve
            // it is 3000 sectors. A reserve of 77 * 2048 + 100 = 157796 bytes leaves 5986204, and
            // just 2922 sectors (5984256 bytes) fit the limits. The last part takes the remainder,
            // so it is not held to them.
            if (n < 3) {
                EXPECT_LE(onDisc, medium.bytes() - c.reserve) << "disk " << n;
                EXPECT_GT(onDisc, medium.bytes() - c.reserve - DiscSectorBytes) << "disk " << n;
            }
            const QString back = extract(image, QStringLiteral("back%1").arg(n));
            // The parts count from .001, with part n on disk n. x/note.txt moves the common folder
            // above a, which is why a/b is kept on the disk.
            const QString part = c.placement == DiskPlacement::KeepStructure ? QStringLiteral("/a/b/film.bin.00%1")
                                                                              : QStringLiteral("/film.bin.00%1");
            joined += testsupport::readFile(back + part.arg(n));
        }
        // Compared as a plain condition, so a failure does not print two arrays of some 12 million
        // bytes each.
        EXPECT_TRUE(joined == film);
    }
}

TEST(DiskNaming, LabelsAndVolumeIds)
{
    EXPECT_EQ(DiskNaming::defaultLabel(QDate(2026, 3, 9)), QStringLiteral("TESSAPART_20260309"));
    EXPECT_EQ(DiskNaming::volumeId(QStringLiteral("TESSAPART_20260309"), 1), QStringLiteral("TESSAPART_20260309_01"));
    // Upper case comes before the replacement of characters: ß turns into SS and survives, while ü
    // turns into Ü, which is not allowed and becomes an underscore, as the hyphen and the space
    // do.
    EXPECT_EQ(DiskNaming::volumeId(QStringLiteral("Urlaub-Grüße 2024"), 12), QStringLiteral("URLAUB_GR_SSE_2024_12"));
    // An ISO 9660 volume id has 32 characters. The label is cut and the number is not: 29 letters
    // and "_03" make 32, so the disks of a long label can still be told apart.
    EXPECT_EQ(DiskNaming::volumeId(QString(40, QLatin1Char('a')), 3), QString(29, QLatin1Char('A')) + QStringLiteral("_03"));
    // The file name keeps its lower case, unlike the volume id, but the slash has to go, since it
    // would otherwise point into a folder.
    EXPECT_EQ(DiskNaming::imageFileName(QStringLiteral("a/b"), 2), QStringLiteral("a_b_02.iso"));
}
