// The one whole-file writer under real faults: a full disk keeps the old file
// byte for byte and gives the system's reason; a writable file in a folder
// that takes no new entries is still saved.
#include "FileSystemFaults.h"
#include "PrintQString.h"
#include "TestSupport.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

TEST(WholeFile, WritesTheBytesAndReplacesTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/list.txt";
    writeFile(target, "old content");
    EXPECT_EQ(WriteWholeFile(target, QByteArray("new", 3)), QString());
    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

// Small texts fit Qt's write buffer and used to be reported as written; large
// ones failed with "Unknown error". Both keep the old bytes now.
class WholeFileOnFullDisk : public ::testing::TestWithParam<int> {};

TEST_P(WholeFileOnFullDisk, KeepsTheOldFileAndSaysWhy)
{
    faults::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString target = disk.path("list.txt");
    const QByteArray old("the previous list, byte for byte\r\n");
    writeFile(target, old);
    disk.fill();

    const QByteArray text(GetParam(), 'n');
    EXPECT_EQ(WriteWholeFile(target, text), QStringLiteral("No space left on device"));
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(disk.entries(), QStringList{"list.txt"}) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeFileOnFullDisk, ::testing::Values(10, 5000, 300000));

TEST(WholeFile, SavesAWritableFileInAFolderThatTakesNoNewEntries)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/locked";
    const QString target = folder + "/settings.ini";
    writeFile(target, "[view]\r\nsplitter=500\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    {
        faults::PermissionsApply asUser;
        EXPECT_EQ(WriteWholeFile(target, "[view]\r\nsplitter=733\r\n"), QString());
        // A file that does not exist yet cannot be made there: the fallback
        // is only for a file the user may already change.
        EXPECT_EQ(WriteWholeFile(folder + "/new.ini", "x"), QStringLiteral("Permission denied"));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readFile(target), QByteArray("[view]\r\nsplitter=733\r\n"));
    EXPECT_FALSE(QFile::exists(folder + "/new.ini"));
}

TEST(WholeFile, AFolderInPlaceOfTheFileIsRefusedWithAReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(WriteWholeFile(dir.path() + "/taken", "x").isEmpty());
    EXPECT_TRUE(QFileInfo(dir.path() + "/taken").isDir());
}

// What the name is decides how a save goes: a device or FIFO is written
// directly and stays what it is; a link stays a link and the file it leads
// to is saved in its own folder; a folder is refused. Nothing is replaced
// that is not a regular file.
TEST(WholeFile, DevicesFifosAndLinksAreWrittenThroughNeverReplaced)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QByteArray bytes("the report\n");
    struct stat st;

    // A FIFO: a reader gets the bytes, the FIFO stays.
    const QString fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray got;
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buffer[256];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
        if (fd >= 0)
            ::close(fd);
    });
    EXPECT_EQ(WriteWholeFile(fifo, bytes), QString());
    reader.join();
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));

    // A device node (root only): /dev/null's and /dev/full's numbers.
    if (::geteuid() == 0) {
        const QString null = dir.path() + "/null";
        const QString full = dir.path() + "/full";
        ASSERT_EQ(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
        EXPECT_EQ(WriteWholeFile(null, bytes), QString());
        EXPECT_EQ(WriteWholeFile(full, bytes), QStringLiteral("No space left on device"));
        for (const QString &device : {null, full})
            EXPECT_TRUE(::lstat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode));
    }

    // A link to a file in another folder, and a link to a name not yet there.
    const QString real = elsewhere.path() + "/real.txt";
    writeFile(real, "old");
    const QString link = dir.path() + "/link.txt";
    const QString dangling = dir.path() + "/dangling.txt";
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    const QString relative = QDir(dir.path()).relativeFilePath(elsewhere.path() + "/new.txt");
    ASSERT_EQ(::symlink(QFile::encodeName(relative).constData(), QFile::encodeName(dangling).constData()), 0);
    EXPECT_EQ(WriteWholeFile(link, bytes), QString());
    EXPECT_EQ(WriteWholeFile(dangling, bytes), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readFile(real), bytes);
    EXPECT_EQ(readFile(elsewhere.path() + "/new.txt"), bytes);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"new.txt", "real.txt"})); // no temporary file left there

    // A folder is refused and stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_EQ(WriteWholeFile(dir.path() + "/folder", bytes), QStringLiteral("Filename refers to a directory"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/folder").isDir());
}
