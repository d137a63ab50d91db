// Disks written as folders (hard links, symbolic links across file systems,
// copies) and as burn lists that xorriso turns into the expected image.
#include "DiskWriteFixture.h"
#include "../model/PrintQString.h"

#include <sys/stat.h>

using namespace writetest;

namespace {

// The two maps describe a disk in the form treeOf reads it back: the key is the path on the disk,
// the value is "/" for a folder, "-> " and the target for a link, and the bytes for a file.
// Folders need entries of their own, or the comparison fails.
class DiskFoldersTest : public DiskWriteFixture {
protected:
    // Disk 1: a folder with a sub-folder and a link, and a group of two files
    // whose names need escaping in lists; disk 2: one file. The trees as
    // each disk shows them.
    void makeDisks()
    {
        m_disk1.insert(QStringLiteral("Album"), "/");
        m_disk1.insert(QStringLiteral("Album/one.jpg"), makeFile(QStringLiteral("Album/one.jpg"), 3000));
        m_disk1.insert(QStringLiteral("Album/sub"), "/");
        m_disk1.insert(QStringLiteral("Album/sub/two.jpg"), makeFile(QStringLiteral("Album/sub/two.jpg"), 1024 * 1024 + 1));
        // The link is relative, so it also resolves inside a written disk: seen from Album/sub,
        // ../one.jpg is Album/one.jpg.
        ASSERT_EQ(::symlink("../one.jpg", QFile::encodeName(source(QStringLiteral("Album/sub/link.jpg"))).constData()), 0);
        m_disk1.insert(QStringLiteral("Album/sub/link.jpg"), "-> ../one.jpg");
        m_disk1.insert(QStringLiteral("a=b\\c d.txt"), makeFile(QStringLiteral("g/a=b\\c d.txt"), 10));
        m_disk1.insert(QStringLiteral("Grüße.txt"), makeFile(QStringLiteral("g/Grüße.txt"), 20));
        m_disk2.insert(QStringLiteral("solo.bin"), makeFile(QStringLiteral("solo.bin"), 5000));
        add({QStringLiteral("Album")}, 1);
        add({QStringLiteral("g/a=b\\c d.txt"), QStringLiteral("g/Grüße.txt")}, 1);
        add({QStringLiteral("solo.bin")}, 2);
    }

    // lstat does not follow links, so a symbolic link gives its own inode and not that of its
    // target. On one file system equal numbers therefore mean a hard link. A path that cannot be
    // examined gives 0.
    static ino_t inodeOf(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

    QMap<QString, QByteArray> m_disk1, m_disk2;
};

} // namespace

TEST_F(DiskFoldersTest, HardLinksOnTheSameFileSystem)
{
    makeDisks();
    const QList<DiskWriteResult> results = write(DiskForm::Folder);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Written) << results[0].message.toStdString();
    EXPECT_EQ(results[0].path, target(QStringLiteral("Disk 01")));
    EXPECT_EQ(results[1].path, target(QStringLiteral("Disk 02")));
    EXPECT_EQ(treeOf(target(QStringLiteral("Disk 01"))), m_disk1);
    EXPECT_EQ(treeOf(target(QStringLiteral("Disk 02"))), m_disk2);
    // Equal contents would also be true of a copy. The shared inode shows that the disk's file is
    // the source file itself under a second name.
    EXPECT_EQ(inodeOf(target(QStringLiteral("Disk 01/Album/sub/two.jpg"))), inodeOf(source(QStringLiteral("Album/sub/two.jpg"))));
    EXPECT_EQ(inodeOf(target(QStringLiteral("Disk 01/Grüße.txt"))), inodeOf(source(QStringLiteral("g/Grüße.txt"))));
    // The checksum list lies beside the disk's folder, so the folder holds the planned tree and
    // nothing else. The paths in the list are checked from that folder as their root.
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), target(QStringLiteral("Disk 01")));
    expectChecksumsPass(target(QStringLiteral("disk02.md5")), target(QStringLiteral("Disk 02")));
    // The whole listing is compared, not just the names looked for, so an extra file or folder
    // left behind would fail the test unless it is hidden.
    EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("Disk 01"), QStringLiteral("Disk 02"), QStringLiteral("disk01-index.txt"),
                           QStringLiteral("disk01.md5"), QStringLiteral("disk02-index.txt"), QStringLiteral("disk02.md5")}));
}

TEST_F(DiskFoldersTest, SymbolicLinksAcrossFileSystemsAndCopiesWhenAsked)
{
    makeDisks();
    // A tmpfs mounted inside the target is a second file system, which hard links from the source
    // cannot reach. Mounting needs rights that the test run may lack, hence the skip.
    const QString usb = target(QStringLiteral("usb"));
    ASSERT_TRUE(QDir().mkpath(usb));
    if (!mountTmpfs(usb, 64 * 1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    DiskWriteOptions options;
    options.form = DiskForm::Folder;
    options.targetFolder = usb + QStringLiteral("/links");
    DiskWriteJob links(plans(), options);
    const QList<DiskWriteResult> linked = links.run();
    // The same options object is changed for the second job once the first has run. A target
    // folder of its own keeps the second job from finding the first one's "Disk 01".
    options.targetFolder = usb + QStringLiteral("/copies");
    options.copies = true;
    DiskWriteJob copies(plans(), options);
    const QList<DiskWriteResult> copied = copies.run();

    const QString linkedDisk = usb + QStringLiteral("/links/Disk 01");
    const QString copiedDisk = usb + QStringLiteral("/copies/Disk 01");
    EXPECT_EQ(linked[0].status, DiskWriteResult::Status::Written) << linked[0].message.toStdString();
    EXPECT_EQ(copied[0].status, DiskWriteResult::Status::Written) << copied[0].message.toStdString();
    const QFileInfo pointer(linkedDisk + QStringLiteral("/Album/sub/two.jpg"));
    EXPECT_TRUE(pointer.isSymLink());
    EXPECT_EQ(pointer.symLinkTarget(), source(QStringLiteral("Album/sub/two.jpg")));
    EXPECT_EQ(testsupport::readFile(pointer.filePath()), m_disk1.value(QStringLiteral("Album/sub/two.jpg")));
    // The copy has to match link for link as well: Album/sub/link.jpg stays a relative link and
    // does not become a second copy of one.jpg.
    EXPECT_EQ(treeOf(copiedDisk), m_disk1);
    struct stat original, copy;
    ASSERT_EQ(::stat(QFile::encodeName(source(QStringLiteral("Album/one.jpg"))).constData(), &original), 0);
    ASSERT_EQ(::stat(QFile::encodeName(copiedDisk + QStringLiteral("/Album/one.jpg")).constData(), &copy), 0);
    // A copy must keep the permissions and the time of the last change. The times are compared in
    // whole seconds, so a difference in the fraction does not matter.
    EXPECT_EQ(copy.st_mode, original.st_mode);
    EXPECT_EQ(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);
    expectChecksumsPass(usb + QStringLiteral("/links/disk01.md5"), linkedDisk);
    expectChecksumsPass(usb + QStringLiteral("/copies/disk01.md5"), copiedDisk);
    // Unmounting comes last because the files of both jobs disappear with the tmpfs.
    unmount(usb);
}

TEST_F(DiskFoldersTest, CopiesOnAFullTargetGiveAClearErrorAndNoHalfFolder)
{
    makeFile(QStringLiteral("a.bin"), 3 * 1024 * 1024);
    add({QStringLiteral("a.bin")}, 1);
    const QString small = target(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (!mountTmpfs(small, 1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    DiskWriteOptions options;
    options.form = DiskForm::Folder;
    options.copies = true;
    options.targetFolder = small;
    DiskWriteJob job(plans(), options);
    const QList<DiskWriteResult> results = job.run();
    // The listing has to be taken before unmounting. Afterwards the path shows the empty folder
    // under the mount, and the check for leftovers would pass whatever the job had left.
    const QStringList left = QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    unmount(small);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
    // Just the start of the message is compared, because an amount follows that depends on how the
    // job counts the space.
    EXPECT_TRUE(results[0].message.startsWith(QStringLiteral("Not enough free space in \"%1\": the folder needs ").arg(small)))
        << results[0].message.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DiskFoldersTest, CancelledFolderIsRemoved)
{
    {
        // resize gives the file its 200 MiB without writing any data, which is quick. The block
        // closes the file before the job opens it.
        QFile file(source(QStringLiteral("big.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(Q_INT64_C(200) * 1024 * 1024));
    }
    add({QStringLiteral("big.bin")}, 1);
    DiskWriteOptions options;
    options.form = DiskForm::Folder;
    options.copies = true;
    options.targetFolder = target();
    DiskWriteJob job(plans(), options);
    // Cancelling from the progress signal makes sure the job is stopped part of the way: more than
    // 8 of 200 MiB are done by then, so there is a half-filled folder that has to be removed.
    QObject::connect(&job, &DiskWriteJob::progress, &job, [&](const DiskWriteProgress &p) {
        if (p.diskBytesDone > 8 * 1024 * 1024)
            job.cancel();
    });
    const QList<DiskWriteResult> results = job.run();
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Cancelled);
    EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DiskFoldersTest, BurnListMakesTheExpectedImageWithXorriso)
{
    makeDisks();
    const QList<DiskWriteResult> results = write(DiskForm::List);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Written) << results[0].message.toStdString();
    EXPECT_EQ(results[0].path, target(QStringLiteral("disk01.list")));
    const QString image = target(QStringLiteral("list.iso"));
    QByteArray output;
    // With -graft-points xorriso reads a line as the name on the disk, an equals sign and the
    // source path, with the backslash as escape. "a=b\c d.txt" contains both characters, so it
    // arrives under its right name just when the list escapes them.
    ASSERT_EQ(runTool(QStringLiteral("xorriso"),
                      {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-iso-level"), QStringLiteral("3"),
                       QStringLiteral("-R"), QStringLiteral("-J"), QStringLiteral("--md5"), QStringLiteral("-graft-points"),
                       QStringLiteral("-path-list"), results[0].path, QStringLiteral("-o"), image},
                      &output),
              0)
        << output.toStdString();
    const QString root = extract(image, QStringLiteral("x"));
    EXPECT_EQ(treeOf(root), m_disk1);
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), root);
    // The index has one line for each path that was added, in the order of adding: a folder gets a
    // single line and its contents none. "a=b\c d.txt" stands there as it is named, without the
    // escaping a burn list needs.
    EXPECT_EQ(testsupport::readFile(target(QStringLiteral("disk01-index.txt"))),
              (source(QStringLiteral("Album")) + QStringLiteral(" -> Album\n") + source(QStringLiteral("g/a=b\\c d.txt"))
               + QStringLiteral(" -> a=b\\c d.txt\n") + source(QStringLiteral("g/Grüße.txt")) + QStringLiteral(" -> Grüße.txt\n"))
                  .toUtf8());
}

TEST_F(DiskFoldersTest, ExistingFolderOrListIsReplacedOnlyAfterYes)
{
    makeFile(QStringLiteral("a.txt"), 10);
    add({QStringLiteral("a.txt")}, 1);
    // stale.txt is not part of the plan, so whether it is still there afterwards tells a folder
    // that was replaced from one that was merely added to.
    testsupport::writeFile(target(QStringLiteral("Disk 01/stale.txt")), "old");
    testsupport::writeFile(target(QStringLiteral("disk01.list")), "old");
    const struct {
        DiskForm form;
        bool answer;
        DiskWriteResult::Status status;
        QStringList expected; // what the disk's target holds afterwards
    } cases[] = {
        {DiskForm::Folder, false, DiskWriteResult::Status::Skipped, {QStringLiteral("stale.txt")}},
        {DiskForm::List, false, DiskWriteResult::Status::Skipped, {}},
        {DiskForm::Folder, true, DiskWriteResult::Status::Written, {QStringLiteral("a.txt")}},
        {DiskForm::List, true, DiskWriteResult::Status::Written, {}},
    };
    // The order of the cases matters: both refusals come first, so the old folder and the old list
    // are still in place for the two runs answered with yes.
    for (const auto &c : cases) {
        DiskWriteOptions options;
        options.form = c.form;
        options.targetFolder = target();
        DiskWriteJob job(plans(), options);
        QStringList asked;
        job.setOverwriteQuestion([&](const QString &path) { asked.append(path); return c.answer; });
        const QList<DiskWriteResult> results = job.run();
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].status, c.status) << results[0].message.toStdString();
        // The question has to be about the same path that the result reports, for a skipped disk
        // too. If nothing was asked, value(0) gives an empty string and the check fails without
        // reading past the end.
        EXPECT_EQ(asked.value(0), results[0].path);
        if (c.form == DiskForm::Folder)
            EXPECT_EQ(QDir(results[0].path).entryList(QDir::Files), c.expected);
        else
            EXPECT_EQ(testsupport::readFile(results[0].path) == "old", !c.answer);
    }
    EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("Disk 01"), QStringLiteral("disk01-index.txt"), QStringLiteral("disk01.list"),
                           QStringLiteral("disk01.md5")}));
}

// Kept structure with elements from zero to three folders below the common
// folder: every form must make the folders between the disk's root and each
// element, with the same tree as a result.
TEST_F(DiskFoldersTest, KeptStructureAtEveryDepthInEveryForm)
{
    // The folders in between are entered too, because the job has to make them: 2025, 2025/q1 and
    // 2025/q1/jan for c.txt alone. Photos is the common folder, becomes the root of the disk and
    // so does not appear.
    QMap<QString, QByteArray> disk;
    disk.insert(QStringLiteral("top.txt"), makeFile(QStringLiteral("Photos/top.txt"), 11));
    disk.insert(QStringLiteral("2026-11"), "/");
    disk.insert(QStringLiteral("2026-11/b.jpg"), makeFile(QStringLiteral("Photos/2026-11/b.jpg"), 2049));
    disk.insert(QStringLiteral("2026-12"), "/");
    disk.insert(QStringLiteral("2026-12/raw"), "/");
    disk.insert(QStringLiteral("2026-12/raw/a.cr2"), makeFile(QStringLiteral("Photos/2026-12/raw/a.cr2"), 5000));
    disk.insert(QStringLiteral("2026-12/raw/sub"), "/");
    ASSERT_TRUE(QDir().mkpath(source(QStringLiteral("Photos/2026-12/raw/sub"))));
    ASSERT_EQ(::symlink("../a.cr2", QFile::encodeName(source(QStringLiteral("Photos/2026-12/raw/sub/link"))).constData()), 0);
    disk.insert(QStringLiteral("2026-12/raw/sub/link"), "-> ../a.cr2");
    disk.insert(QStringLiteral("2025"), "/");
    disk.insert(QStringLiteral("2025/q1"), "/");
    disk.insert(QStringLiteral("2025/q1/jan"), "/");
    disk.insert(QStringLiteral("2025/q1/jan/c.txt"), makeFile(QStringLiteral("Photos/2025/q1/jan/c.txt"), 300));
    add({QStringLiteral("Photos/top.txt")}, 1);
    add({QStringLiteral("Photos/2026-12/raw")}, 1);
    // This one element has files from two folders. The place is worked out for each file and not
    // for the element, so they end up in 2026-11 and in 2025/q1/jan.
    add({QStringLiteral("Photos/2026-11/b.jpg"), QStringLiteral("Photos/2025/q1/jan/c.txt")}, 1);
    const QString expectedIndex = source(QStringLiteral("Photos/top.txt")) + QStringLiteral(" -> top.txt\n")
        + source(QStringLiteral("Photos/2026-12/raw")) + QStringLiteral(" -> 2026-12/raw\n")
        + source(QStringLiteral("Photos/2026-11/b.jpg")) + QStringLiteral(" -> 2026-11/b.jpg\n")
        + source(QStringLiteral("Photos/2025/q1/jan/c.txt")) + QStringLiteral(" -> 2025/q1/jan/c.txt\n");

    // The name also serves as the target's sub-folder, so no form meets the output of another.
    const struct {
        const char *name;
        DiskForm form;
        bool copies;
    } cases[] = {
        {"links", DiskForm::Folder, false},
        {"copies", DiskForm::Folder, true},
        {"image", DiskForm::Image, false},
        {"list", DiskForm::List, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = target(QLatin1String(c.name));
        DiskWriteOptions options;
        options.form = c.form;
        options.copies = c.copies;
        options.targetFolder = into;
        DiskWriteJob job(plans(DiskLayout::Placement::KeepStructure), options);
        const QList<DiskWriteResult> results = job.run();
        ASSERT_EQ(results.size(), 1);
        // An image ends as Verified, a folder or a list as Written, so the check shared by the
        // forms rules out Failed.
        ASSERT_NE(results[0].status, DiskWriteResult::Status::Failed) << results[0].message.toStdString();
        // This is where treeOf starts: the written folder itself or, for an image and a list, the
        // folder that the ISO is unpacked into.
        QString root = results[0].path;
        if (c.form == DiskForm::Image) {
            expectMd5Passes(results[0].path);
            root = extract(results[0].path, QLatin1String(c.name) + QStringLiteral("/x"));
        } else if (c.form == DiskForm::List) {
            const QString image = into + QStringLiteral("/list.iso");
            QByteArray output;
            ASSERT_EQ(runTool(QStringLiteral("xorriso"),
                              {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-iso-level"),
                               QStringLiteral("3"), QStringLiteral("-R"), QStringLiteral("-J"),
                               QStringLiteral("-graft-points"), QStringLiteral("-path-list"), results[0].path,
                               QStringLiteral("-o"), image},
                              &output),
                      0)
                << output.toStdString();
            root = extract(image, QLatin1String(c.name) + QStringLiteral("/x"));
        }
        EXPECT_EQ(treeOf(root), disk);
        expectChecksumsPass(into + QStringLiteral("/disk01.md5"), root);
        EXPECT_EQ(testsupport::readFile(into + QStringLiteral("/disk01-index.txt")), expectedIndex.toUtf8());
    }
}
