// File > "Write disks..." end to end: a real run over real files, the
// dialog filled in as a user would, the job on its worker thread, and the
// images read back by xorriso; cancel in the middle leaves no partial file.
#include "DiskFileList.h"
#include "DiskImageWriter.h"
#include "DiskLayout.h"
#include "DiskWriteControl.h"
#include "Elements.h"
#include "MainWindowFixture.h"
#include "Settings.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/mount.h>

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // The same seed gives the same bytes on each run, so a failing test can be repeated with the
    // same data. The array starts uninitialized because the loop below overwrites every byte of
    // it.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xff);
    return bytes;
}

// Runs xorriso to its end and returns its exit code. A tool that cannot start, crashes or takes
// longer than 300 seconds gives -1, so a caller comparing with 0 catches these cases too. Standard
// error is merged into output, which lets a failed check print xorriso's own messages; on a
// timeout or failed start, output keeps its old content.
int runTool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xorriso"), arguments);
    if (!process.waitForFinished(300000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class WriteDisks : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The base class has to build the window first, since the timer is looked up in it. A
        // failed assertion in SetUp makes googletest skip the test body.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        ASSERT_TRUE(m_target.isValid());
    }

    // The callbacks work as polls: one that returns false is called again later, and true says its
    // dialog is dealt with. That is how the tests wait for the end of a run without blocking the
    // event loop.
    void writeWith(const std::function<bool(QWidget *)> &onDialog, const std::function<bool(QWidget *)> &onProgress)
    {
        driveWriteDisks(action("actWriteDisks"), onDialog, onProgress);
    }

    // Fills in the target folder and starts.
    static bool startInto(QWidget *dialog, const QString &folder)
    {
        // The fields must be filled before the click, which starts the run with whatever they
        // hold. The label decides the image names the tests look for: "TEST" gives TEST_01.iso,
        // TEST_02.iso.
        testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(folder);
        testsupport::named<QLineEdit>(dialog, "edtLabel")->setText(QStringLiteral("TEST"));
        testsupport::named<QPushButton>(dialog, "btnWrite")->click();
        return true;
    }

    // Googletest builds a new fixture for each test, so each one begins with an empty target
    // folder, removed with its contents when the fixture goes.
    QTemporaryDir m_target;
    QList<DiskWriteResult> m_results;
    QString m_summary;
};

} // namespace

TEST_F(WriteDisks, DisabledUntilARun)
{
    EXPECT_FALSE(action("actWriteDisks")->isEnabled());
    addFiles({5, 5});
    list().DiskCapacity = 10;
    key(Qt::Key_F9);
    EXPECT_TRUE(action("actWriteDisks")->isEnabled());
}

TEST_F(WriteDisks, ImagesOfARealRunReadBackByXorriso)
{
    // Five files of random bytes, disks of 100,000 bytes: three disks.
    QMap<QString, QByteArray> originals;
    // The sizes run from 30,000 to 34,000 bytes, 160,000 in all: too much for one disk of 100,000.
    // Even the three largest fit together (32,000 + 33,000 + 34,000 = 99,000), so two disks are
    // enough.
    for (int i = 0; i < 5; ++i) {
        // Spaces, an equals sign, a backslash and a non-ASCII letter have to survive the way into
        // the image and back, as the final comparison is keyed by name.
        const QString name = QStringLiteral("file %1 =\\ä.bin").arg(i);
        // A seed of its own gives each file different content, so two files swapped in an image
        // would show up.
        originals.insert(name, randomBytes(30000 + i * 1000, quint32(i + 1)));
        testsupport::writeFile(filePath(name), originals[name]);
        list().Add(filePath(name));
    }
    list().DiskCapacity = 100000;
    key(Qt::Key_F9);
    list().CalcDisks();
    ASSERT_EQ(list().UsedDiskCount, 2);
    ASSERT_TRUE(action("actWriteDisks")->isEnabled());

    QString summary;
    writeWith([this](QWidget *d) { return startInto(d, m_target.path()); },
              [&summary](QWidget *p) {
                  auto *progress = static_cast<TWriteDisksProgress *>(p);
                  if (!progress->finished())
                      return false;
                  // The text is copied while the dialog is still open; the click on the next line
                  // closes it.
                  summary = testsupport::named<QLabel>(p, "lblWriteDisk")->text();
                  testsupport::named<QPushButton>(p, "btnCancelWrite")->click(); // now "Close"
                  return true;
              });
    EXPECT_EQ(summary, QStringLiteral("2 of 2 disks written to %1. 2 verified.").arg(m_target.path()));

    QMap<QString, QByteArray> read;
    for (const QString &image : {QStringLiteral("TEST_01.iso"), QStringLiteral("TEST_02.iso")}) {
        const QString path = m_target.filePath(image);
        ASSERT_TRUE(QFile::exists(path)) << image.toStdString();
        QByteArray out;
        // The first check compares the whole session with its recorded MD5, the second goes
        // through each file from the root down. A mismatch is raised as FAILURE, which makes
        // xorriso exit with a nonzero code.
        EXPECT_EQ(runTool({"-md5", "on", "-indev", path, "-check_md5", "FAILURE", "--", "-check_md5_r", "FAILURE",
                           "/", "--"},
                          &out),
                  0)
            << out.toStdString();
        const QString extracted = m_target.filePath(image + QStringLiteral(".out"));
        // xorriso refuses to copy files out of an image unless -osirrox is on.
        ASSERT_EQ(runTool({"-osirrox", "on", "-indev", path, "-extract", "/", extracted}, &out), 0) << out.toStdString();
        // Only the top level is listed, so a file placed in a folder of the image would be missing
        // from the map and fail the comparison below.
        for (const QString &name : QDir(extracted).entryList(QDir::Files))
            read.insert(name, testsupport::readFile(extracted + u'/' + name));
    }
    // Both maps must agree in names and bytes: a lost, renamed, extra or altered file on either
    // disk breaks the equality.
    EXPECT_EQ(read, originals);
    EXPECT_TRUE(QDir(m_target.path()).entryList({QStringLiteral("*.part")}).isEmpty());
}

// The summary of a single disk counts it as one.
TEST_F(WriteDisks, SummaryOfOneDisk)
{
    testsupport::writeFile(filePath(QStringLiteral("only.bin")), randomBytes(30000, 7));
    list().Add(filePath(QStringLiteral("only.bin")));
    list().DiskCapacity = 100000;
    key(Qt::Key_F9);
    list().CalcDisks();
    ASSERT_EQ(list().UsedDiskCount, 1);

    QString summary;
    writeWith([this](QWidget *d) { return startInto(d, m_target.path()); },
              [&summary](QWidget *p) {
                  if (!static_cast<TWriteDisksProgress *>(p)->finished())
                      return false;
                  summary = testsupport::named<QLabel>(p, "lblWriteDisk")->text();
                  testsupport::named<QPushButton>(p, "btnCancelWrite")->click();
                  return true;
              });
    EXPECT_EQ(summary, QStringLiteral("1 of 1 disk written to %1. 1 verified.").arg(m_target.path()));
    EXPECT_TRUE(QFile::exists(m_target.filePath(QStringLiteral("TEST_01.iso"))));
}

TEST_F(WriteDisks, CancelInTheMiddleLeavesNoPartialFile)
{
    // Two sparse files of 400 MB, one per disk: long enough to cancel during the first.
    for (int i = 0; i < 2; ++i) {
        // Resizing an empty file sets its length without writing data. At a capacity of 500 MB the
        // two files, 800 MB together, cannot share a disk.
        QFile f(filePath(QStringLiteral("big%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(400LL * 1000 * 1000));
        list().Add(filePath(QStringLiteral("big%1").arg(i)));
    }
    list().DiskCapacity = 500LL * 1000 * 1000;
    key(Qt::Key_F9);

    QList<DiskWriteResult> results;
    bool cancelled = false;
    writeWith([this](QWidget *d) { return startInto(d, m_target.path()); },
              [&](QWidget *p) {
                  auto *progress = static_cast<TWriteDisksProgress *>(p);
                  if (!cancelled) {
                      // An empty label means no progress has been shown yet; waiting for text
                      // makes the Escape arrive while the run is under way.
                      if (testsupport::named<QLabel>(p, "lblWriteBytes")->text().isEmpty())
                          return false;
                      QTest::keyClick(p, Qt::Key_Escape); // cancels, the dialog stays
                      cancelled = true;
                      return false;
                  }
                  if (!progress->finished())
                      return false;
                  // The results are taken before reject() closes the dialog, and only after
                  // finished(), when the cancelled run has wound down.
                  results = progress->results();
                  progress->reject();
                  return true;
              });
    // The disk after the cancelled one gets a result as well, so the list has one entry per
    // planned disk.
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Cancelled);
    EXPECT_EQ(results[1].status, DiskWriteResult::Status::Cancelled);
    EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The window writes through the same engine: on a target with room for the
// image alone (not its checksum list and index) the disk fails, the dialog
// names the reason, and no file is left, empty or not.
TEST_F(WriteDisks, FullTargetShowsTheFailureAndLeavesNoFile)
{
    testsupport::writeFile(filePath(QStringLiteral("only.bin")), randomBytes(300000, 3));
    list().Add(filePath(QStringLiteral("only.bin")));
    list().DiskCapacity = 1000000;
    key(Qt::Key_F9);
    list().CalcDisks();
    const QString small = m_target.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    // The guard runs on every way out of the test body, failed assertions included, and before the
    // fixture removes the folder around the mount. MNT_DETACH lets the unmount succeed even if
    // something in it is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(small).constData(), MNT_DETACH); });
    DiskWriteControl control;
    QString error;
    const QList<DiskFile> files = DiskFileList::collect(DiskLayout::plan(list(), DiskLayout::Placement::AtRoot).front(), &error);
    // Measured under the volume name the dialog's "TEST" label leads to, so that the size matches
    // the image the run will try to write.
    const qint64 image = DiskImageWriter(control).measure(files, QStringLiteral("TEST_01"), &error);
    ASSERT_GT(image, 0) << error.toStdString();
    {
        QFile filler(small + QStringLiteral("/.filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Leaves free just the image size rounded up to whole 4096-byte blocks. An image of
        // 700,000 bytes would take 171 blocks, so 700,416 bytes stay free and the rest is filled.
        const qint64 fill = QStorageInfo(small).bytesAvailable() - (image + 4095) / 4096 * 4096;
        ASSERT_EQ(filler.write(QByteArray(fill, 'f')), fill);
    }

    QString summary, problems;
    writeWith([&small](QWidget *d) { return startInto(d, small); },
              [&](QWidget *p) {
                  if (!static_cast<TWriteDisksProgress *>(p)->finished())
                      return false;
                  summary = testsupport::named<QLabel>(p, "lblWriteDisk")->text();
                  problems = testsupport::named<QPlainTextEdit>(p, "txtWriteProblems")->toPlainText();
                  testsupport::named<QPushButton>(p, "btnCancelWrite")->click();
                  return true;
              });
    EXPECT_EQ(summary, QStringLiteral("0 of 1 disk written to %1. 0 verified.").arg(small));
    EXPECT_TRUE(problems.startsWith(QStringLiteral("Disk #1: Not enough free space in \"%1\"").arg(small)))
        << problems.toStdString();
    // The filler's name starts with a dot, so it is listed only because of QDir::Hidden; the same
    // flag would reveal a hidden leftover of the run.
    EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".filler"});
}

// A link planted at the name an image is made under stops that disk, named;
// a link at the image's own name, replaced on "Yes", is replaced itself. The
// file the links lead to keeps its bytes.
TEST_F(WriteDisks, PlantedLinksNeverLeadTheWriteOutside)
{
    testsupport::writeFile(filePath(QStringLiteral("only.bin")), randomBytes(30000, 5));
    list().Add(filePath(QStringLiteral("only.bin")));
    list().DiskCapacity = 100000;
    key(Qt::Key_F9);
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    testsupport::writeFile(victim, "the victim's own bytes");
    const QString image = m_target.filePath(QStringLiteral("TEST_01.iso"));

    const auto writeOnce = [this] {
        QList<DiskWriteResult> results;
        writeWith([this](QWidget *d) { return startInto(d, m_target.path()); },
                  [&results](QWidget *p) {
                      auto *progress = static_cast<TWriteDisksProgress *>(p);
                      if (!progress->finished())
                          return false;
                      results = progress->results();
                      progress->reject();
                      return true;
                  });
        return results;
    };
    // The name an image is written under until it is complete. The link is planted there before
    // the run, pointing at the victim.
    const QString temporary = image + QStringLiteral(".tessapart.part");
    ASSERT_TRUE(QFile::link(victim, temporary));
    QList<DiskWriteResult> results = writeOnce();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Failed);
    EXPECT_TRUE(results[0].message.startsWith(QStringLiteral("\"%1\" was not made by this program").arg(temporary)))
        << results[0].message.toStdString();
    EXPECT_TRUE(QFileInfo(temporary).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(image));
    // Removes the link, not the file it points to. Left in place, it would stop the second run as
    // it did the first.
    QFile::remove(temporary);

    ASSERT_TRUE(QFile::link(victim, image));
    Answer = true;
    results = writeOnce();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].status, DiskWriteResult::Status::Verified) << results[0].message.toStdString();
    // The one question comes from the second run; the first failed without asking, even though its
    // link was in the way.
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_FALSE(QFileInfo(image).isSymLink());
    EXPECT_EQ(testsupport::readFile(victim), QByteArray("the victim's own bytes"));
}

#include "moc_MainWindowFixture.cpp"
