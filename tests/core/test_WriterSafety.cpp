// The disk writers under hostile inputs and faults: links and FIFOs planted
// in the target folder, a target that fills up, originals replaced by FIFOs,
// names of every byte, the user's own files beside the disks and the
// leftovers of a run that was killed. Nothing outside the target is written,
// nothing but a regular file, folder or link is replaced, and no disk is
// called written unless every one of its files is whole.
#include "DiskWriteFixture.h"

#include "../model/PrintQString.h"

#include "DiskFolderWriter.h"
#include "DiskImageWriter.h"
#include "DiskWriteControl.h"
#include "FileNameCodec.h"
#include "FinishedDisk.h"
#include "OriginalFileReader.h"
#include "TreeRemover.h"
#include "WriteTemporary.h"

#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace writetest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isRegular(const QString &path)
{
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file at a name of any bytes (QFile would replace what is not UTF-8).
void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

const char *formName(DiskForm form)
{
    switch (form) {
    case DiskForm::Image:
        return "images";
    case DiskForm::Folder:
        return "folders";
    case DiskForm::List:
        return "lists";
    }
    return "";
}

} // namespace

class WriterSafety : public DiskWriteFixture {
protected:
    void SetUp() override
    {
        DiskWriteFixture::SetUp();
        ASSERT_TRUE(m_outside.isValid());
        m_victim = m_outside.filePath(QStringLiteral("victim"));
        writeFile(m_victim, "the victim's own bytes");
    }

    DiskWriteOptions options(DiskForm form) const
    {
        DiskWriteOptions o;
        o.form = form;
        o.targetFolder = target();
        o.label = QStringLiteral("T");
        o.copies = true;
        return o;
    }

    QList<DiskWriteResult> runJob(DiskForm form, bool replace = false)
    {
        DiskWriteJob job(plans(), options(form));
        if (replace)
            job.setOverwriteQuestion([](const QString &) { return true; });
        return job.run();
    }

    QTemporaryDir m_outside;
    QString m_victim;
};

// A link at a name the writer makes a file under leads out of the target:
// at the old temporary name ("T_01.iso.part") it is now left alone and the
// disk is written; at the program's own temporary name it stops the disk.
// The victim outside keeps its bytes either way.
TEST_F(WriterSafety, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough)
{
    makeFile(QStringLiteral("a.bin"), 5000);
    add({QStringLiteral("a.bin")}, 1);
    for (const DiskForm form : {DiskForm::Image, DiskForm::Folder, DiskForm::List}) {
        SCOPED_TRACE(formName(form));
        const QStringList targets = DiskWriteJob::targetsOf(options(form), 1);
        for (const QString &planted : {targets[0] + QStringLiteral(".part"), WriteTemporary::nameOf(targets[0]),
                                       WriteTemporary::nameOf(targets[1]), WriteTemporary::nameOf(targets[2])}) {
            SCOPED_TRACE(planted.toStdString());
            ASSERT_EQ(::symlink(EncodeFileName(m_victim).constData(), EncodeFileName(planted).constData()), 0);
            const QList<DiskWriteResult> results = runJob(form);
            ASSERT_EQ(results.size(), 1);
            if (planted.endsWith(QStringLiteral(".tessapart.part"))) {
                EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
                EXPECT_EQ(results[0].message,
                          QStringLiteral("\"%1\" was not made by this program and was left as it is. Remove it, or "
                                         "write the disks into another folder")
                              .arg(planted));
            } else {
                EXPECT_NE(results[0].status, DiskWriteResult::Status::Failed) << results[0].message.toStdString();
                EXPECT_FALSE(isLink(targets[0]));
            }
            EXPECT_TRUE(isLink(planted));
            EXPECT_EQ(readFile(m_victim), QByteArray("the victim's own bytes"));
            for (const QString &t : targets)
                TreeRemover::remove(t);
            ::unlink(EncodeFileName(planted).constData());
        }
    }
}

// A folder inside a disk being written, swapped for a link to somewhere else
// between two of its files (anyone who may write the target can do it), does
// not lead the next file there: the writer reaches every name from the disk's
// folder as it made it, never through a link.
TEST_F(WriterSafety, AFolderSwappedForALinkMidWriteLeadsNowhereOutside)
{
    makeFile(QStringLiteral("one.bin"), 3000);
    makeFile(QStringLiteral("two.bin"), 3000);
    const QString one = source(QStringLiteral("one.bin"));
    const QString two = source(QStringLiteral("two.bin"));
    const QString part = target() + QStringLiteral("/Disk 01.tessapart.part");
    const QString outside = m_outside.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(::mkdir(EncodeFileName(outside).constData(), 0777), 0);
    const QList<DiskFile> files{
        {DiskFile::Kind::Folder, QString(), QStringLiteral("a"), 0, 0755, 0, 0, 0, 0, 0, {}},
        {DiskFile::Kind::File, one, QStringLiteral("a/one.bin"), 3000, 0644, 0, 0, 0, 0, 0, {}},
        {DiskFile::Kind::File, two, QStringLiteral("a/two.bin"), 3000, 0644, 0, 0, 0, 0, 0, {}},
    };
    for (const bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copies" : "links");
        DiskWriteControl control;
        bool swapped = false;
        control.setReporter([&] {
            if (swapped)
                return;
            swapped = true;
            const QByteArray a = EncodeFileName(part + QStringLiteral("/a"));
            ASSERT_EQ(::rename(a.constData(), (a + "-moved").constData()), 0);
            ASSERT_EQ(::symlink(EncodeFileName(outside).constData(), a.constData()), 0);
        });
        DiskFolderWriter writer(control);
        QHash<QString, QByteArray> md5s;
        QString error;
        writer.write(files, part, copies, 0, &md5s, &error);
        EXPECT_TRUE(swapped);
        EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
        TreeRemover::remove(part);
    }
    EXPECT_EQ(readFile(m_victim), QByteArray("the victim's own bytes"));
}

// Replacing (the question said yes) a name that is a link replaces the link,
// never what it leads to; a FIFO or a device at a name is never replaced.
TEST_F(WriterSafety, ReplacingANameReplacesTheLinkAndNeverADeviceOrFifo)
{
    makeFile(QStringLiteral("a.bin"), 5000);
    add({QStringLiteral("a.bin")}, 1);
    const QString victimFolder = m_outside.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(victimFolder));
    writeFile(victimFolder + QStringLiteral("/inside"), "kept");
    for (const DiskForm form : {DiskForm::Image, DiskForm::Folder, DiskForm::List}) {
        const QStringList targets = DiskWriteJob::targetsOf(options(form), 1);
        for (qsizetype i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(targets[i].toStdString());
            const QString to = form == DiskForm::Folder && i == 0 ? victimFolder : m_victim;
            ASSERT_EQ(::symlink(EncodeFileName(to).constData(), EncodeFileName(targets[i]).constData()), 0);
            const QList<DiskWriteResult> results = runJob(form, true);
            EXPECT_NE(results[0].status, DiskWriteResult::Status::Failed) << results[0].message.toStdString();
            EXPECT_FALSE(isLink(targets[i]));
            EXPECT_EQ(readFile(m_victim), QByteArray("the victim's own bytes"));
            EXPECT_EQ(readFile(victimFolder + QStringLiteral("/inside")), QByteArray("kept"));
            for (const QString &t : targets)
                TreeRemover::remove(t);
        }
        // A FIFO at the checksum list's name, with yes.
        const QString fifo = targets[1];
        ASSERT_EQ(::mkfifo(EncodeFileName(fifo).constData(), 0600), 0);
        const QList<DiskWriteResult> results = runJob(form, true);
        EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
        EXPECT_EQ(results[0].message,
                  QStringLiteral("\"%1\" is not a regular file, folder or link: it is never replaced").arg(fifo));
        struct stat st;
        EXPECT_TRUE(::lstat(EncodeFileName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{QFileInfo(fifo).fileName()});
        ::unlink(EncodeFileName(fifo).constData());
    }
    if (::geteuid() == 0) { // a device node only root may make
        const QString device = DiskWriteJob::targetsOf(options(DiskForm::Image), 1).front();
        ASSERT_EQ(::mknod(EncodeFileName(device).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        const QList<DiskWriteResult> results = runJob(DiskForm::Image, true);
        EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
        struct stat st;
        EXPECT_TRUE(::lstat(EncodeFileName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode));
        ::unlink(EncodeFileName(device).constData());
    }
}

// On a target that fills up, no disk is called written: a burn list with
// no room at all, and an image with room for the image alone (not for its
// checksum list and index). Nothing of the disk is left, no empty file.
TEST_F(WriterSafety, FullTargetNeverGivesAWrittenDiskOrAnEmptyFile)
{
    makeFile(QStringLiteral("a.bin"), 300000);
    add({QStringLiteral("a.bin")}, 1);
    const QString small = target(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (!mountTmpfs(small, 2 * 1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    DiskWriteControl control;
    QString error;
    const QList<DiskFile> files = DiskFileList::collect(plans().front(), &error);
    const qint64 imageBytes = DiskImageWriter(control).measure(files, QStringLiteral("T_01"), &error);
    ASSERT_GT(imageBytes, 0) << error.toStdString();

    struct Case {
        DiskForm form;
        qint64 leaveFree; // bytes left free on the target
    };
    for (const Case &c : {Case{DiskForm::List, 0}, Case{DiskForm::Image, imageBytes}, Case{DiskForm::Folder, 0}}) {
        SCOPED_TRACE(formName(c.form));
        const QString filler = small + QStringLiteral("/filler");
        {
            QFile f(filler);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const qint64 free = QStorageInfo(small).bytesAvailable();
            const qint64 fill = free - (c.leaveFree + 4095) / 4096 * 4096;
            ASSERT_EQ(f.write(QByteArray(fill, 'f')), fill);
        }
        DiskWriteOptions o = options(c.form);
        o.targetFolder = small;
        DiskWriteJob job(plans(), o);
        const QList<DiskWriteResult> results = job.run();
        EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
        EXPECT_TRUE(results[0].message.startsWith(QStringLiteral("Not enough free space in \"%1\"").arg(small)))
            << results[0].message.toStdString();
        EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("filler")});
        QFile::remove(filler);
    }
    // With room to spare the same disk is written, every file whole.
    DiskWriteOptions o = options(DiskForm::List);
    o.targetFolder = small;
    EXPECT_EQ(DiskWriteJob(plans(), o).run()[0].status, DiskWriteResult::Status::Written);
    EXPECT_GT(QFileInfo(small + QStringLiteral("/disk01.md5")).size(), 32);
    unmount(small);
}

// An original replaced by a FIFO after the disk was read: every reader opens
// it without waiting for a writer, sees it is no file and stops the disk.
// (A writer at the FIFO's other end would let the old open go on; the
// helper below opens one after a while, so a fault fails instead of hanging.)
TEST_F(WriterSafety, FifoInPlaceOfAnOriginalStopsTheDiskWithoutWaiting)
{
    const QString fifo = source(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(EncodeFileName(fifo).constData(), 0600), 0);
    DiskFile file;
    file.kind = DiskFile::Kind::File;
    file.sourcePath = fifo;
    file.discPath = QStringLiteral("pipe");
    file.size = 10;
    file.mode = 0644;
    const QString expected = QStringLiteral("\"%1\" is no longer a regular file and was not read").arg(fifo);

    std::atomic<bool> done{false};
    std::thread rescue([&] {
        for (int i = 0; i < 300 && !done; ++i)
            ::usleep(100000);
        if (!done) { // the reader blocks: let its open return
            const int fd = ::open(EncodeFileName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    DiskWriteControl control;
    QString error;
    QHash<QString, QByteArray> md5s;
    EXPECT_FALSE(DiskImageWriter(control).write({file}, QStringLiteral("T_01"), target(QStringLiteral("i.part")), 0, &error));
    EXPECT_EQ(error, expected) << "image";
    control.clearFailure();
    error.clear();
    EXPECT_FALSE(DiskFolderWriter(control).write({file}, target(QStringLiteral("f.part")), true, 0, &md5s, &error));
    EXPECT_EQ(error, expected) << "folder copies";
    error.clear();
    QByteArray md5;
    EXPECT_FALSE(OriginalFileReader(control).read(fifo, 10, -1, QString(), &md5, &error));
    EXPECT_EQ(error, expected) << "burn list checksums";
    done = true;
    rescue.join();
    EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// What the program did not make is never taken for its leftovers: a folder
// "Disk 01.part" and a file "T_01.iso.part" of the user's stay as they are;
// a regular file of another user at the program's own temporary name is
// named and left. The program's own leftover there (a run killed with
// SIGKILL) is cleared and the disk written.
TEST_F(WriterSafety, OnlyItsOwnLeftoversAreRemoved)
{
    makeFile(QStringLiteral("a.bin"), 5000);
    add({QStringLiteral("a.bin")}, 1);
    ASSERT_TRUE(QDir().mkpath(target(QStringLiteral("Disk 01.part"))));
    writeFile(target(QStringLiteral("Disk 01.part/mine.txt")), "the user's");
    writeFile(target(QStringLiteral("T_01.iso.part")), "the user's too");
    EXPECT_EQ(runJob(DiskForm::Folder)[0].status, DiskWriteResult::Status::Written);
    EXPECT_EQ(runJob(DiskForm::Image, true)[0].status, DiskWriteResult::Status::Verified);
    EXPECT_EQ(readFile(target(QStringLiteral("Disk 01.part/mine.txt"))), QByteArray("the user's"));
    EXPECT_EQ(readFile(target(QStringLiteral("T_01.iso.part"))), QByteArray("the user's too"));

    const QString image = target(QStringLiteral("T_01.iso"));
    const QString leftover = WriteTemporary::nameOf(image);
    for (const QString &t : DiskWriteJob::targetsOf(options(DiskForm::Image), 1))
        QFile::remove(t);
    writeFile(leftover, QByteArray()); // what SIGKILL leaves: the image just begun
    EXPECT_EQ(WriteTemporary::stateOf(leftover, false), WriteTemporary::State::Leftover);
    EXPECT_EQ(runJob(DiskForm::Image)[0].status, DiskWriteResult::Status::Verified);
    EXPECT_FALSE(QFileInfo::exists(leftover));

    if (::geteuid() == 0) {
        for (const QString &t : DiskWriteJob::targetsOf(options(DiskForm::Image), 1))
            QFile::remove(t);
        writeFile(leftover, "another user's file");
        ASSERT_EQ(::chown(EncodeFileName(leftover).constData(), 65534, 65534), 0);
        const DiskWriteResult result = runJob(DiskForm::Image)[0];
        EXPECT_EQ(result.status, DiskWriteResult::Status::Failed);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("\"%1\" was not made by this program").arg(leftover)));
        EXPECT_EQ(readFile(leftover), QByteArray("another user's file"));
    }
}

// Names that are not UTF-8, with every byte a name may hold: the image holds
// them as they are (md5sum -c of its checksum list passes inside it), the
// folder too, and xorriso burns the burn list into the same files.
TEST_F(WriterSafety, NamesOfEveryByteReachDiscListsAndChecksums)
{
    QByteArray folder = EncodeFileName(source(QStringLiteral("bytes")));
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (int b = 1; b < 256; ++b) {
        if (b == '/' || b == '\n' || b == '\r')
            continue;
        const QByteArray name = QByteArray("n") + char(b) + QByteArray("\xff\xfe", 2);
        writeRaw(folder + '/' + name, QByteArray::number(b));
    }
    const QByteArray loose = EncodeFileName(source(QStringLiteral("ok"))) + "\xe9name";
    writeRaw(loose, "latin-1");
    m_list.SetCount(2);
    m_list.GetElement(0)->SetPaths(DecodeFileName(folder));
    m_list.GetElement(1)->SetPaths(DecodeFileName(loose));
    for (int i = 0; i < 2; ++i) {
        m_list.GetElement(i)->CalcSize();
        m_list.GetElement(i)->DiskNo = 1;
    }

    const QList<DiskWriteResult> image = runJob(DiskForm::Image);
    ASSERT_EQ(image[0].status, DiskWriteResult::Status::Verified) << image[0].message.toStdString();
    const QString extracted = extract(target(QStringLiteral("T_01.iso")), QStringLiteral("back"));
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), extracted);
    expectMd5Passes(target(QStringLiteral("T_01.iso")));
    EXPECT_TRUE(isRegular(DecodeFileName(EncodeFileName(extracted) + "/ok\xe9name")));

    const QDir out(target());
    QDir(target(QStringLiteral("back"))).removeRecursively();
    for (const QString &t : DiskWriteJob::targetsOf(options(DiskForm::Image), 1))
        QFile::remove(t);
    const QList<DiskWriteResult> folders = runJob(DiskForm::Folder);
    ASSERT_EQ(folders[0].status, DiskWriteResult::Status::Written) << folders[0].message.toStdString();
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), target(QStringLiteral("Disk 01")));

    const QList<DiskWriteResult> lists = runJob(DiskForm::List, true);
    ASSERT_EQ(lists[0].status, DiskWriteResult::Status::Written) << lists[0].message.toStdString();
    QByteArray output;
    ASSERT_EQ(runTool(QStringLiteral("xorriso"),
                      {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-R"), QStringLiteral("-graft-points"),
                       QStringLiteral("-path-list"), target(QStringLiteral("disk01.list")), QStringLiteral("-o"),
                       target(QStringLiteral("burned.iso"))},
                      &output),
              0)
        << output.toStdString();
    expectChecksumsPass(target(QStringLiteral("disk01.md5")), extract(target(QStringLiteral("burned.iso")), QStringLiteral("burned")));
    // QTemporaryDir cannot name what is not UTF-8.
    EXPECT_TRUE(TreeRemover::remove(m_originals.path()));
    EXPECT_TRUE(TreeRemover::remove(target()));
}

// A disk an earlier run finished for the same plan is told from one that
// differs: another file on the disk, a changed index, a missing checksum list.
TEST_F(WriterSafety, FinishedDiskMatchesOnlyItsOwnPlan)
{
    makeFile(QStringLiteral("a.bin"), 5000);
    makeFile(QStringLiteral("b.bin"), 7000);
    add({QStringLiteral("a.bin")}, 1);
    for (const DiskForm form : {DiskForm::Image, DiskForm::Folder, DiskForm::List}) {
        SCOPED_TRACE(formName(form));
        const DiskWriteOptions o = options(form);
        DiskWriteControl control;
        ASSERT_NE(runJob(form)[0].status, DiskWriteResult::Status::Failed);
        EXPECT_TRUE(FinishedDisk::matches(o, plans().front(), control));

        TElements other;
        other.SetCount(1);
        other.GetElement(0)->SetPaths(source(QStringLiteral("b.bin")));
        other.GetElement(0)->CalcSize();
        other.GetElement(0)->DiskNo = 1;
        other.CalcDisks();
        EXPECT_FALSE(FinishedDisk::matches(o, DiskLayout::plan(other, DiskLayout::Placement::AtRoot).front(), control));

        const QStringList targets = DiskWriteJob::targetsOf(o, 1);
        const QByteArray index = readFile(targets[2]);
        writeFile(targets[2], index + "x");
        EXPECT_FALSE(FinishedDisk::matches(o, plans().front(), control));
        writeFile(targets[2], index);
        QFile::remove(targets[1]);
        EXPECT_FALSE(FinishedDisk::matches(o, plans().front(), control));
        for (const QString &t : targets)
            TreeRemover::remove(t);
    }
}

// A top-level element that is a link another user made, to a file that
// user may not read, is not followed; the user's own link is.
TEST_F(WriterSafety, LinksOfOtherUsersLeadOnlyWhereTheyMayRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a link of another user";
    writeFile(m_victim, "secret");
    ASSERT_TRUE(QFile::setPermissions(m_victim, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = source(QStringLiteral("planted"));
    ASSERT_EQ(::symlink(EncodeFileName(m_victim).constData(), EncodeFileName(link).constData()), 0);
    ASSERT_EQ(::lchown(EncodeFileName(link).constData(), 65534, 65534), 0);
    add({QStringLiteral("planted")}, 1);
    const DiskWriteResult refused = runJob(DiskForm::Image)[0];
    EXPECT_EQ(refused.status, DiskWriteResult::Status::Failed);
    EXPECT_EQ(refused.message, QStringLiteral("\"%1\" is a link made by another user to what that user may not read: it "
                                              "was not followed")
                                   .arg(link));
    EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    ASSERT_EQ(::lchown(EncodeFileName(link).constData(), 0, 0), 0);
    EXPECT_EQ(runJob(DiskForm::Image)[0].status, DiskWriteResult::Status::Verified);
}
