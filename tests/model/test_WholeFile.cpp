// The one whole-file writer under real faults: a full disk keeps the old file
// byte for byte and gives the system's reason; a writable file in a folder
// that takes no new entries is still saved.
#include "FileSystemFaults.h"
#include "PrintQString.h"
#include "TestSupport.h"
#include "WholeFile.h"

#include <QFile>
#include <QTemporaryDir>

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
