// The file-system layer: lookups, enumeration and folder sizes on real
// temporary folders, links and permissions included.
#include "PrintQString.h"
#include "FileAttributes.h"
#include "FileSystem.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>

using testsupport::writeFile;

namespace {

void makeLink(const QString &target, const QString &link)
{
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

void setMode(const QString &path, QFile::Permissions permissions)
{
    ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
}

const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions readWrite = readOnly | QFile::WriteOwner;
const QFile::Permissions folderMode = readWrite | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                      | QFile::ReadGroup | QFile::ReadOther;

// Runs the measurement as a user without special rights, so that permission
// bits deny access even when the tests run as root.
qint64 folderSizeAsUnprivileged(const QString &path)
{
    if (geteuid() != 0)
        return GetFolderSize(path);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -2;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        qint64 result = -3;
        if (setgid(65534) == 0 && setuid(65534) == 0)
            result = GetFolderSize(path);
        (void)!write(pipeFds[1], &result, sizeof result);
        _exit(0);
    }
    close(pipeFds[1]);
    qint64 result = -4;
    if (read(pipeFds[0], &result, sizeof result) != sizeof result)
        result = -5;
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
    }
    QString at(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

TEST_F(FileSystemTest, LookupEntryReportsNameSizeAndAttributes)
{
    writeFile(at(QStringLiteral("plain.txt")), QByteArray(10, 'x'));
    writeFile(at(QStringLiteral(".hidden")), QByteArray(3, 'x'));
    writeFile(at(QStringLiteral("locked.txt")), QByteArray(7, 'x'));
    setMode(at(QStringLiteral("locked.txt")), readOnly);
    writeFile(at(QStringLiteral("Größe ü 日本.bin")), QByteArray(4, 'x'));
    QDir(m_root).mkpath(QStringLiteral("folder"));
    QDir(m_root).mkpath(QStringLiteral(".config"));
    makeLink(at(QStringLiteral("plain.txt")), at(QStringLiteral("file-link")));
    makeLink(at(QStringLiteral("folder")), at(QStringLiteral("folder-link")));

    struct Case {
        const char *relative;
        const char *name;
        quint32 attributes;
        qint64 size;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt", faNormal, 10},
        {".hidden", ".hidden", faHidden, 3},
        {"locked.txt", "locked.txt", faReadOnly, 7},
        {"Größe ü 日本.bin", "Größe ü 日本.bin", faNormal, 4},
        {"folder", "folder", faDirectory, 0},
        {".config", ".config", faDirectory | faHidden, 0},
        {"file-link", "file-link", faSymLink, 10},
        {"folder-link", "folder-link", faDirectory | faSymLink, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relative);
        const auto entry = LookupEntry(at(QString::fromUtf8(c.relative)));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(entry->Attributes, c.attributes);
        EXPECT_EQ(entry->Size, c.size);
    }
}

TEST_F(FileSystemTest, LookupEntryFindsNothingForPathsThatNameNoEntry)
{
    writeFile(at(QStringLiteral("a.txt")), "abc");
    QDir(m_root).mkpath(QStringLiteral("folder"));
    makeLink(at(QStringLiteral("gone")), at(QStringLiteral("dangling")));
    makeLink(at(QStringLiteral("loop2")), at(QStringLiteral("loop1")));
    makeLink(at(QStringLiteral("loop1")), at(QStringLiteral("loop2")));

    const QString cases[] = {
        QString(),
        QStringLiteral(";"),
        at(QStringLiteral("missing.txt")),
        at(QStringLiteral("folder/")),
        QStringLiteral("/"),
        at(QStringLiteral("a.txt/")),
        at(QStringLiteral("a.txt/inner")),
        at(QStringLiteral("dangling")),
        at(QStringLiteral("loop1")),
        at(QStringLiteral("a.txt")) + QChar(0),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(LookupEntry(path).has_value());
    }
}

TEST_F(FileSystemTest, FolderExistsFollowsLinksAndAcceptsTrailingSeparator)
{
    writeFile(at(QStringLiteral("file")), "x");
    QDir(m_root).mkpath(QStringLiteral("folder"));
    makeLink(at(QStringLiteral("folder")), at(QStringLiteral("folder-link")));
    const std::pair<QString, bool> cases[] = {
        {at(QStringLiteral("folder")), true},
        {at(QStringLiteral("folder/")), true},
        {at(QStringLiteral("folder-link")), true},
        {at(QStringLiteral("file")), false},
        {at(QStringLiteral("nothing")), false},
        {QString(), false},
    };
    for (const auto &[path, exists] : cases)
        EXPECT_EQ(FolderExists(path), exists) << path.toStdString();
}

TEST_F(FileSystemTest, EnumerateFolderListsEveryEntryWithItsAttributes)
{
    writeFile(at(QStringLiteral("d/one.txt")), QByteArray(5, 'x'));
    writeFile(at(QStringLiteral("d/.two")), QByteArray(6, 'x'));
    QDir(m_root).mkpath(QStringLiteral("d/sub"));
    makeLink(at(QStringLiteral("d/sub")), at(QStringLiteral("d/sub-link")));
    makeLink(at(QStringLiteral("d/gone")), at(QStringLiteral("d/dangling")));

    const auto entries = EnumerateFolder(at(QStringLiteral("d")));
    ASSERT_TRUE(entries.has_value());
    std::map<QString, std::pair<quint32, qint64>> seen;
    for (const TEntry &e : *entries)
        seen[e.Name] = {e.Attributes, e.Size};
    const qint64 danglingLength = at(QStringLiteral("d/gone")).toUtf8().size();
    const std::map<QString, std::pair<quint32, qint64>> expected = {
        {QStringLiteral("."), {faDirectory | faHidden, 0}},
        {QStringLiteral(".."), {faDirectory | faHidden, 0}},
        {QStringLiteral("one.txt"), {faNormal, 5}},
        {QStringLiteral(".two"), {faHidden, 6}},
        {QStringLiteral("sub"), {faDirectory, 0}},
        {QStringLiteral("sub-link"), {faDirectory | faSymLink, 0}},
        {QStringLiteral("dangling"), {faSymLink, danglingLength}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(EnumerateFolder(at(QStringLiteral("nothing"))).has_value());
    EXPECT_FALSE(EnumerateFolder(at(QStringLiteral("d/one.txt"))).has_value());
}

TEST_F(FileSystemTest, FolderSizeSumsFilesAtEveryDepth)
{
    writeFile(at(QStringLiteral("f/a")), QByteArray(10, 'x'));
    writeFile(at(QStringLiteral("f/b")), QByteArray(20, 'x'));
    writeFile(at(QStringLiteral("f/sub/c")), QByteArray(5, 'x'));
    QDir(m_root).mkpath(QStringLiteral("f/empty/deeper"));
    writeFile(at(QStringLiteral("f/.hidden/d")), QByteArray(1, 'x'));
    writeFile(at(QStringLiteral("f/Ωmega/ü")), QByteArray(2, 'x'));
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f"))), 38);
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f/"))), 38);
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f/empty"))), 0);
}

TEST_F(FileSystemTest, FolderSizeOfLargeSparseFilesIsTheirLength)
{
    writeFile(at(QStringLiteral("big/a")), QByteArray());
    writeFile(at(QStringLiteral("big/b")), QByteArray());
    ASSERT_TRUE(QFile::resize(at(QStringLiteral("big/a")), Q_INT64_C(5000000000)));
    ASSERT_TRUE(QFile::resize(at(QStringLiteral("big/b")), Q_INT64_C(4294967297)));
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("big"))), Q_INT64_C(9294967297));
}

TEST_F(FileSystemTest, FolderSizeCountsLinksWithTheirOwnLengthAndEnds)
{
    writeFile(at(QStringLiteral("outside/huge")), QByteArray(1000, 'x'));
    writeFile(at(QStringLiteral("t/file")), QByteArray(10, 'x'));
    const QString toOutside = at(QStringLiteral("outside"));
    const QString toParent = at(QStringLiteral("t"));
    makeLink(toOutside, at(QStringLiteral("t/outside-link")));
    makeLink(toParent, at(QStringLiteral("t/loop")));
    makeLink(at(QStringLiteral("t/self")), at(QStringLiteral("t/self")));
    const qint64 links = toOutside.toUtf8().size() + toParent.toUtf8().size()
                         + at(QStringLiteral("t/self")).toUtf8().size();
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("t"))), 10 + links);
    // The measured path itself may be a link: it is followed.
    makeLink(at(QStringLiteral("t")), at(QStringLiteral("t-link")));
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("t-link"))), 10 + links);
}

TEST_F(FileSystemTest, FolderSizeOfWhatCannotBeReadIsZero)
{
    writeFile(at(QStringLiteral("p/open/a")), QByteArray(7, 'x'));
    writeFile(at(QStringLiteral("p/closed/b")), QByteArray(100, 'x'));
    writeFile(at(QStringLiteral("p/c")), QByteArray(3, 'x'));
    setMode(m_root, folderMode);
    setMode(at(QStringLiteral("p")), folderMode);
    setMode(at(QStringLiteral("p/open")), folderMode);
    setMode(at(QStringLiteral("p/closed")), {});
    EXPECT_EQ(folderSizeAsUnprivileged(at(QStringLiteral("p"))), 10);
    EXPECT_EQ(folderSizeAsUnprivileged(at(QStringLiteral("p/closed"))), 0);
    setMode(at(QStringLiteral("p/closed")), folderMode);

    EXPECT_EQ(GetFolderSize(at(QStringLiteral("nothing"))), 0);
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("p/c"))), 0);
    EXPECT_EQ(GetFolderSize(QString()), 0);
}

TEST_F(FileSystemTest, FolderSizeStopsAtTheDepthLimit)
{
    QString deep = m_root + QStringLiteral("/deep");
    QString path = deep;
    for (int level = 1; level <= FolderSizeMaxDepth + 1; ++level) {
        path += QStringLiteral("/d");
        if (level == FolderSizeMaxDepth)
            writeFile(path + QStringLiteral("/kept"), QByteArray(4, 'x'));
    }
    // Deeper than the limit: one level below the last counted one.
    ASSERT_TRUE(QDir().mkpath(path));
    writeFile(path + QStringLiteral("/beyond"), QByteArray(9, 'x'));
    EXPECT_EQ(GetFolderSize(deep), 4);
}
