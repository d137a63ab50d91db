// The file-system layer: lookups, enumeration and folder sizes on real
// temporary folders, links and permissions included.
#include "PrintQString.h"
#include "FileAttributes.h"
#include "FileNameCodec.h"
#include "FileSystem.h"
#include "FolderLookups.h"
#include "FolderWalk.h"
#include "MeasureProgress.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <map>

using testsupport::writeFile;

namespace {

// The target need not exist, which the dangling and looping links rely on. A failed ASSERT ends
// this helper but not the test that called it; the test is marked as failed and goes on.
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
// This amounts to mode 0755. QTemporaryDir makes its folder for the owner alone, so tests that
// measure as another user have to give m_root this mode first.
const QFile::Permissions folderMode = readWrite | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                      | QFile::ReadGroup | QFile::ReadOther;

// The size travels as text, because asUnprivileged hands back bytes.
qint64 folderSizeAsUnprivileged(const QString &path)
{
    return asUnprivileged([&] { return QByteArray::number(GetFolderSize(path)); }).toLongLong();
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
    }
    // The relative part is appended as it is. A trailing "/" or a step such as ".." reaches the
    // tested function unchanged.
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
    // faNormal stands alone, for an entry with no other attribute; the others combine, as for
    // ".config". A link keeps its own name and adds faSymLink, but takes the folder flag and the
    // size from its target, hence 10 bytes for "file-link".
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
    // loop1 is made while loop2 does not exist yet; the next line closes the circle.
    makeLink(at(QStringLiteral("loop2")), at(QStringLiteral("loop1")));
    makeLink(at(QStringLiteral("loop1")), at(QStringLiteral("loop2")));

    // An existing folder is not found when written with a trailing "/", and "/" itself has no last
    // part to name. The final path must not be cut at its NUL character, or it would match
    // "a.txt".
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

// Paths looked up one after the other, by name in their folder kept open,
// answer what LookupEntry answers for each: files, folders, links, names
// not found, folders that are files or missing or closed, steps "." and
// "..", names that are not UTF-8, a folder that comes back after others.
TEST_F(FileSystemTest, FolderLookupsAnswerWhatLookupEntryAnswers)
{
    writeFile(at(QStringLiteral("a/one.txt")), QByteArray(10, 'x'));
    writeFile(at(QStringLiteral("a/two")), QByteArray(3, 'x'));
    writeFile(at(QStringLiteral("a/.hidden")), "h");
    writeFile(at(QStringLiteral("b/three")), QByteArray(5, 'x'));
    writeFile(at(QStringLiteral("closed/inside")), QByteArray(9, 'x'));
    QDir(m_root).mkpath(QStringLiteral("a/sub"));
    makeLink(at(QStringLiteral("a/one.txt")), at(QStringLiteral("a/link")));
    makeLink(at(QStringLiteral("a/gone")), at(QStringLiteral("a/dangling")));
    makeLink(at(QStringLiteral("b")), at(QStringLiteral("a/to-b")));
    makeLink(at(QStringLiteral("a")), at(QStringLiteral("link-to-a")));
    // The bytes FF and FE cannot occur in UTF-8. The name goes through DecodeFileName into text
    // and back through EncodeFileName to create the file, so both have to agree for the file to be
    // found later.
    const QString odd = DecodeFileName(EncodeFileName(m_root) + "/b/\xFF\xFEodd");
    const int oddFd = ::open(EncodeFileName(odd).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(oddFd, 0);
    ::close(oddFd);
    setMode(m_root, folderMode);
    // Readable but not searchable: the names in "closed" can be listed, but none of them can be
    // reached without special rights.
    setMode(at(QStringLiteral("closed")), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    // The order matters. Neighbours share a folder, "b" comes in between, and "a/two" returns
    // after it. The two names under "nothing" check that a folder that failed once fails the same
    // way again.
    const QStringList paths{
        at(QStringLiteral("a/one.txt")),   at(QStringLiteral("a/two")),         at(QStringLiteral("a/.hidden")),
        at(QStringLiteral("a/sub")),       at(QStringLiteral("a/link")),        at(QStringLiteral("a/dangling")),
        at(QStringLiteral("a/to-b")),      at(QStringLiteral("a/missing")),     at(QStringLiteral("a/sub/")),
        at(QStringLiteral("b/three")),     odd,                                 at(QStringLiteral("a/two")),
        at(QStringLiteral("link-to-a/two")), at(QStringLiteral("a/to-b/three")), at(QStringLiteral("a/one.txt/x")),
        at(QStringLiteral("nothing/x")),   at(QStringLiteral("nothing/y")),     at(QStringLiteral("a/sub/..")),
        at(QStringLiteral("a/.")),         at(QStringLiteral("closed/inside")), at(QStringLiteral("closed/nothing")),
        at(QStringLiteral("a")),           QStringLiteral("/"),                 QString(),
        QStringLiteral("relative/name"),   at(QStringLiteral("a/two")) + QChar(0),
    };
    // Both ways write the same text per path. One FolderLookups object serves the whole list, so
    // whatever it keeps from one path must not change the answer for the next.
    const auto answers = [&paths](bool inFolders) {
        FolderLookups lookups;
        QByteArray text;
        for (const QString &path : paths) {
            const auto entry = inFolders ? lookups.lookUp(path) : LookupEntry(path);
            // The name is turned back into bytes, so the odd name is compared by what stands on
            // disk.
            text += entry ? EncodeFileName(entry->Name) + ' ' + QByteArray::number(entry->Attributes) + ' '
                                + QByteArray::number(entry->Size)
                          : QByteArray("none");
            text += '\n';
        }
        return text;
    };
    const QByteArray expected = answers(false);
    EXPECT_EQ(answers(true), expected);
    // The eleven are a/dangling, a/missing, a/sub/, a/one.txt/x, the two under "nothing",
    // closed/nothing, "/", the empty path, relative/name and the path ending in NUL. Without this
    // count, two answers that are wrong in the same way would pass.
    EXPECT_EQ(expected.count("none"), 11) << expected.toStdString();
    // Without the right to search "closed", inside it nothing is found either way.
    const QByteArray unprivileged = asUnprivileged([&] { return answers(false); });
    EXPECT_EQ(asUnprivileged([&] { return answers(true); }), unprivileged);
    // The two texts must differ by closed/inside at least, which shows that the rights were really
    // given up for the second run.
    EXPECT_NE(unprivileged, expected);
    // The folder gets its search right back, so that the temporary folder can be removed with what
    // is in it.
    setMode(at(QStringLiteral("closed")), folderMode);
}

TEST_F(FileSystemTest, FolderExistsFollowsLinksAndAcceptsTrailingSeparator)
{
    writeFile(at(QStringLiteral("file")), "x");
    QDir(m_root).mkpath(QStringLiteral("folder"));
    makeLink(at(QStringLiteral("folder")), at(QStringLiteral("folder-link")));
    // Unlike LookupEntry, which finds nothing for a folder path with a trailing "/", this accepts
    // one.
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
    // The map puts the names in order, since a folder lists its entries in no fixed order.
    for (const TEntry &e : *entries)
        seen[e.Name] = {e.Attributes, e.Size};
    // The target was given as an absolute path, so the length depends on where the temporary
    // folder lies. It is counted in bytes, not in characters.
    const qint64 danglingLength = at(QStringLiteral("d/gone")).toUtf8().size();
    // "." and ".." are part of the listing and carry faHidden for their leading dot, so a caller
    // that descends has to skip them. A dangling link is listed with its own length, although
    // LookupEntry finds nothing for it.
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
    // A missing folder, or a file in its place, gives no value at all. That keeps it apart from a
    // folder that could be read and has little in it.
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
    // 10 + 20 + 5 + 1 + 2 = 38: hidden folders and names outside ASCII count like the others, and
    // the empty folders add nothing.
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f"))), 38);
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f/"))), 38);
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("f/empty"))), 0);
}

TEST_F(FileSystemTest, FolderSizeOfLargeSparseFilesIsTheirLength)
{
    writeFile(at(QStringLiteral("big/a")), QByteArray());
    writeFile(at(QStringLiteral("big/b")), QByteArray());
    ASSERT_TRUE(QFile::resize(at(QStringLiteral("big/a")), Q_INT64_C(5000000000)));
    // 4294967297 is 2^32 + 1, which a size cut to 32 bits would turn into 1. The length counts,
    // not the disk space, since resizing writes no data.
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
    // Each link adds the byte length of its target path. The 1000 bytes in "outside" must not
    // appear, and the link back to "t" must not start the walk over.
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
    // The measuring user needs the search right on every folder along the path, from m_root down.
    // Otherwise the result would be 0 for another reason than the closed folder.
    setMode(m_root, folderMode);
    setMode(at(QStringLiteral("p")), folderMode);
    setMode(at(QStringLiteral("p/open")), folderMode);
    setMode(at(QStringLiteral("p/closed")), {});
    // 7 + 3 = 10: the 100 bytes in "closed" are left out, and the rest is still summed.
    EXPECT_EQ(folderSizeAsUnprivileged(at(QStringLiteral("p"))), 10);
    EXPECT_EQ(folderSizeAsUnprivileged(at(QStringLiteral("p/closed"))), 0);
    setMode(at(QStringLiteral("p/closed")), folderMode);

    EXPECT_EQ(GetFolderSize(at(QStringLiteral("nothing"))), 0);
    // The path of a plain file gives 0, not the 3 bytes of the file: what is measured has to be a
    // folder.
    EXPECT_EQ(GetFolderSize(at(QStringLiteral("p/c"))), 0);
    EXPECT_EQ(GetFolderSize(QString()), 0);
}

// A chain of folders far deeper than any path the system takes at once,
// made and removed through descriptors only.
class DeepChain {
public:
    // 2000 levels of 100-character names make a path of about 202,000 bytes, while Linux takes
    // 4096 in one call.
    static constexpr int kLevels = 2000;
    static QByteArray levelName() { return QByteArray(100, 'd'); }

    // Writes a file of level bytes at each of the given levels (1 = the first folder below top).
    DeepChain(const QString &top, const std::vector<int> &fileLevels) : m_top(QFile::encodeName(top))
    {
        // Each round opens the new folder relative to its parent and then closes the parent, so
        // two descriptors are enough for any depth. If a step fails, fd turns negative and ends
        // the loop, and the check after it reports this.
        int fd = open(m_top.constData(), O_RDONLY | O_DIRECTORY);
        for (int level = 1; level <= kLevels && fd >= 0; ++level) {
            mkdirat(fd, levelName().constData(), 0755);
            const int next = openat(fd, levelName().constData(), O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
            if (std::find(fileLevels.begin(), fileLevels.end(), level) != fileLevels.end()) {
                const int file = openat(fd, "file", O_CREAT | O_WRONLY, 0644);
                // The file at level 17 is 17 bytes long, so the sum tells which file is absent
                // when a measure falls short. EXPECT is used because the ASSERT macros return from
                // the function, which a constructor does not allow.
                EXPECT_EQ(ftruncate(file, level), 0);
                close(file);
            }
        }
        EXPECT_GE(fd, 0);
        close(fd);
    }

    // Each round moves the grandchild up beside the child and removes the
    // child, so no path ever grows long.
    ~DeepChain()
    {
        const int top = open(m_top.constData(), O_RDONLY | O_DIRECTORY);
        const QByteArray name = levelName();
        for (;;) {
            const int child = openat(top, name.constData(), O_RDONLY | O_DIRECTORY);
            if (child < 0)
                break;
            // At a level without a file this fails, and the failure is meant to pass unnoticed.
            unlinkat(child, "file", 0);
            // Moves the rest of the chain out of the child and beside it, under another name,
            // because the child still has its own. At the last level there is nothing to move, so
            // deeper is false and the loop ends after one more removal.
            const bool deeper = renameat(child, name.constData(), top, "next") == 0;
            close(child);
            // Removal needs an empty folder, so it has to come after the file and the grandchild
            // have gone. The next line then gives the grandchild the freed name, and the loop
            // starts again on a chain one level shorter.
            unlinkat(top, name.constData(), AT_REMOVEDIR);
            if (!deeper || renameat(top, "next", top, name.constData()) != 0)
                break;
        }
        close(top);
    }

private:
    QByteArray m_top;
};

TEST_F(FileSystemTest, FolderSizeMeasuresAnyDepthWithFewDescriptors)
{
    const QString deep = at(QStringLiteral("deep"));
    ASSERT_TRUE(QDir().mkpath(deep));
    setMode(m_root, folderMode);
    // The files lie at the two ends and at neighbouring levels in between. Their sizes add up to
    // 4834.
    const DeepChain chain(deep, {1, 16, 17, 400, 401, 1999, DeepChain::kLevels});
    const qint64 expected = 1 + 16 + 17 + 400 + 401 + 1999 + DeepChain::kLevels;
    EXPECT_EQ(GetFolderSize(deep), expected);

    // With room for about a hundred open descriptors, two thousand levels
    // are still measured in full, by one thread and by several.
    const QByteArray measured = asUnprivileged([&] {
        // The soft and the hard limit are both lowered, so a process without privileges cannot
        // raise them again. A walk that held one descriptor per level would run out before level
        // 100.
        const struct rlimit few = {100, 100};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            return QByteArray("setrlimit failed");
        QByteArray out;
        for (int threads : {1, 4}) {
            // m is a copy, since the walk object ends with this statement.
            const FolderMeasure m = FolderWalk(nullptr, threads).measure({deep}).front();
            out += QByteArray::number(m.bytes) + ' ' + QByteArray::number(m.files) + ' '
                   + QByteArray::number(m.unreadableCount) + ';';
        }
        return out;
    });
    // For each thread count: 4834 bytes, 7 files and no unreadable folder. The last number
    // matters, as a walk short of descriptors could otherwise pass folders over without a trace.
    const QByteArray once = QByteArray::number(expected) + " 7 0;";
    EXPECT_EQ(measured, once + once);
}

namespace {

// A byte name that is not valid UTF-8, created and looked up through the
// system calls themselves.
void writeRawFile(const QByteArray &path, int size)
{
    // The path stays in bytes all the way to open, so no text conversion under test has a part in
    // making the file.
    const int fd = open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// Bytes, files, number of unreadable folders, then the first of those, as in "10 2 3 /path". When
// none was unreadable the line ends with a blank.
QByteArray describe(const FolderMeasure &m)
{
    return QByteArray::number(m.bytes) + ' ' + QByteArray::number(m.files) + ' '
           + QByteArray::number(m.unreadableCount) + ' ' + m.firstUnreadable.toUtf8();
}

} // namespace

TEST(FileNameCodec, EveryByteNameSurvivesTheTextAndBack)
{
    // text is the form used inside the program and must turn back into the same bytes; shown is
    // for people to read.
    struct Case {
        QByteArray bytes;
        QString text;
        QString shown;
    };
    // A byte that belongs to no valid sequence becomes the lone surrogate U+DC00 plus its value:
    // FF gives U+DCFF. Valid UTF-8 does not produce these, so the way back is unambiguous.
    // Overlong, surrogate, too high and cut sequences are kept byte by byte. The second literal is
    // split after \x9f because the "e" would otherwise be read as part of the hex number.
    const Case cases[] = {
        {"plain.txt", u"plain.txt"_qs, u"plain.txt"_qs},
        {"Gr\xc3\xb6\xc3\x9f" "e \xe6\x97\xa5 \xf0\x9f\x98\x80", u"Größe 日 😀"_qs, u"Größe 日 😀"_qs},
        {"bad\xff\xfe", u"bad\xdcff\xdcfe"_qs, u"bad\\xFF\\xFE"_qs},
        {"latin1 caf\xe9", u"latin1 caf\xdce9"_qs, u"latin1 caf\\xE9"_qs},
        {"overlong \xc0\xaf", u"overlong \xdcc0\xdcaf"_qs, u"overlong \\xC0\\xAF"_qs},
        {"surrogate \xed\xa0\x80", u"surrogate \xdced\xdca0\xdc80"_qs, u"surrogate \\xED\\xA0\\x80"_qs},
        {"too high \xf4\x90\x80\x80", u"too high \xdcf4\xdc90\xdc80\xdc80"_qs, u"too high \\xF4\\x90\\x80\\x80"_qs},
        {"cut \xe2\x82", u"cut \xdce2\xdc82"_qs, u"cut \\xE2\\x82"_qs},
        {"mixed \xe2\x82\xac\x80\xe2\x82\xac", u"mixed \u20ac\xdc80\u20ac"_qs, u"mixed €\\x80€"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        EXPECT_EQ(DecodeFileName(c.bytes), c.text);
        EXPECT_EQ(EncodeFileName(c.text), c.bytes);
        EXPECT_EQ(ShownFileName(c.text), c.shown);
        // The two forms differ exactly when some byte could not be decoded, so the comparison
        // gives the expected answer for each row.
        EXPECT_EQ(HasUndecodedBytes(c.text), c.text != c.shown);
    }
    // Every byte pair, every byte after a lead byte: always the same bytes back.
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            // The two fixed bytes can continue a sequence that a and b begin. E2 82 A0 is one
            // whole character and leaves 80 over, while ED A0 A0 would be a surrogate and has to
            // be kept as single bytes. Zero is left out, since a file name cannot contain it.
            const char raw[] = {char(a), char(b), char(0xA0), char(0x80)};
            // The length is given because raw has no terminating NUL.
            const QByteArray bytes(raw, 4);
            ASSERT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes) << a << ' ' << b;
        }
}

TEST_F(FileSystemTest, NamesThatAreNotUtf8AreFoundListedAndMeasured)
{
    const QByteArray root = QFile::encodeName(m_root);
    // C3 begins a two-byte sequence, but here the name ends, or "/" follows. Neither may be
    // swallowed as the second byte.
    ASSERT_EQ(mkdir((root + "/dir\xc3").constData(), 0755), 0);
    writeRawFile(root + "/dir\xc3/bad\xff\xfe", 7);
    writeRawFile(root + "/dir\xc3/caf\xe9", 5);
    writeRawFile(root + "/dir\xc3/caf\xc3\xa9", 3); // the same name in UTF-8 is another file

    const QString folder = DecodeFileName(root + "/dir\xc3");
    EXPECT_TRUE(FolderExists(folder));
    // 7 + 5 + 3 = 15: three separate files, although two of the names look alike when shown.
    EXPECT_EQ(GetFolderSize(folder), 15);
    const auto entries = EnumerateFolder(folder);
    ASSERT_TRUE(entries.has_value());
    std::map<QString, qint64> sizes;
    // Leaves out "." and "..", the two folders in this listing.
    for (const TEntry &entry : *entries)
        if (!(entry.Attributes & faDirectory)) {
            sizes[entry.Name] = entry.Size;
            // The listed name goes back into a path and must lead to the same entry, so listing
            // and lookup have to convert names alike.
            const auto found = LookupEntry(folder + u'/' + entry.Name);
            ASSERT_TRUE(found.has_value()) << ShownFileName(entry.Name).toStdString();
            EXPECT_EQ(found->Size, entry.Size);
            EXPECT_EQ(found->Name, entry.Name);
        }
    const std::map<QString, qint64> expected = {
        {u"bad\xdcff\xdcfe"_qs, 7}, {u"caf\xdce9"_qs, 5}, {u"café"_qs, 3}};
    EXPECT_EQ(sizes, expected);

    // The temporary folder is removed through Qt, which cannot name these.
    for (const char *name : {"/dir\xc3/bad\xff\xfe", "/dir\xc3/caf\xe9", "/dir\xc3/caf\xc3\xa9"})
        EXPECT_EQ(unlink((root + name).constData()), 0) << name;
    // Removing the folder works on an empty one alone, so this also shows that nothing but the
    // three files was in it.
    EXPECT_EQ(rmdir((root + "/dir\xc3").constData()), 0);
}

TEST_F(FileSystemTest, UnreadableFoldersCountZeroAndTheFirstIsNamed)
{
    writeFile(at(u"p/open/a"_qs), QByteArray(7, 'x'));
    writeFile(at(u"p/a-closed/b"_qs), QByteArray(100, 'x'));
    writeFile(at(u"p/open/z-closed/deeper/c"_qs), QByteArray(50, 'x'));
    writeFile(at(u"p/listed-only/d"_qs), QByteArray(60, 'x'));
    writeFile(at(u"p/c"_qs), QByteArray(3, 'x'));
    for (const QString &folder : {m_root, at(u"p"_qs), at(u"p/open"_qs)})
        setMode(folder, folderMode);
    setMode(at(u"p/a-closed"_qs), {});
    setMode(at(u"p/open/z-closed"_qs), {});
    // Its names can be read, but not the entries behind them.
    setMode(at(u"p/listed-only"_qs), QFile::ReadOwner | QFile::ReadOther);

    const QByteArray results = asUnprivileged([&] {
        QByteArray out;
        for (int threads : {1, 4})
            for (const QString &path : {at(u"p"_qs), at(u"p/a-closed"_qs), at(u"p/listed-only"_qs)})
                out += describe(FolderWalk(nullptr, threads).measure({path}).front()) + '\n';
        return out;
    });
    const QList<QByteArray> lines = results.split('\n');
    // Two thread counts with three paths each make six lines; the text behind the last line break
    // is the seventh, empty part.
    ASSERT_EQ(lines.size(), 7) << results.constData();
    for (int threads = 0; threads < 2; ++threads) {
        SCOPED_TRACE(threads);
        // Which of the three comes first depends on the order the folder
        // lists them in: ask the file system.
        QStringList order;
        const auto entries = EnumerateFolder(at(u"p"_qs));
        ASSERT_TRUE(entries.has_value());
        for (const TEntry &entry : *entries)
            if (entry.Name == u"a-closed"_qs || entry.Name == u"open"_qs || entry.Name == u"listed-only"_qs)
                order << entry.Name;
        // When "open" is listed first, the folder named is the closed one inside it, since its
        // content is walked before its later neighbours. The same name is expected from four
        // threads, whichever of them meets an unreadable folder first.
        const QString first = order.front() == u"open"_qs ? at(u"p/open/z-closed"_qs) : at(u"p/"_qs) + order.front();
        // 7 + 3 bytes in 2 files. Three folders are unreadable: a-closed, z-closed and
        // listed-only.
        EXPECT_EQ(lines[threads * 3], "10 2 3 " + first.toUtf8());
        EXPECT_EQ(lines[threads * 3 + 1], "0 0 1 " + at(u"p/a-closed"_qs).toUtf8());
        // The name "d" can be read here, but its lookup is refused. The folder then counts as one
        // unreadable folder, and its file is not added to the number of files.
        EXPECT_EQ(lines[threads * 3 + 2], "0 0 1 " + at(u"p/listed-only"_qs).toUtf8());
    }
    // The rights are given back so that the temporary folder can be removed.
    setMode(at(u"p/a-closed"_qs), folderMode);
    setMode(at(u"p/open/z-closed"_qs), folderMode);
    setMode(at(u"p/listed-only"_qs), folderMode);
}

// Many folders, so that idle threads are handed subtrees; links to files, to
// folders outside and above, dangling and looping; folders unreadable to the
// measuring user. Every thread count gives what one thread gives, with
// batched lookups and with one lookup at a time.
TEST_F(FileSystemTest, ParallelWalkMeasuresWhatASerialWalkMeasures)
{
    qint64 expected = 0;
    qint64 files = 0;
    for (int top = 0; top < 6; ++top)
        for (int sub = 0; sub < 12; ++sub)
            for (int i = 0; i < 9; ++i) { // enough to be looked up as a batch
                // No two files have the same size, so one that is lost or counted twice changes
                // the sum. The 648 files add up to 1,658,232 bytes; the very first is empty and
                // shows in the file count alone.
                const int size = top * 1000 + sub * 10 + i;
                writeFile(at(QStringLiteral("t/top%1/sub%2/deeper/f%3").arg(top).arg(sub).arg(i)),
                          QByteArray(size, 'x'));
                expected += size;
                ++files;
            }
    writeFile(at(u"outside/big"_qs), QByteArray(5000, 'x'));
    writeFile(at(u"t/closed/hidden"_qs), QByteArray(900, 'x'));
    const std::pair<QString, QString> links[] = {
        {at(u"outside"_qs), at(u"t/top0/to-outside"_qs)},
        {at(u"t"_qs), at(u"t/top1/sub3/to-top"_qs)},
        {at(u"t/top2"_qs), at(u"t/top2/sub1/deeper/to-parent"_qs)},
        {at(u"t/top3/sub0/deeper/f0"_qs), at(u"t/top5/to-file"_qs)},
        {at(u"gone"_qs), at(u"t/top4/dangling"_qs)},
        {at(u"t/top4/self"_qs), at(u"t/top4/self"_qs)},
    };
    // A link counts as one file with the byte length of its target path, wherever it leads. The
    // 5000 bytes outside and the 900 in "closed" are left out of the expected sum on purpose.
    for (const auto &[target, link] : links) {
        makeLink(target, link);
        expected += target.toUtf8().size();
        ++files;
    }
    QDir().mkpath(at(u"t/empty/a/b/c"_qs));
    setMode(m_root, folderMode);
    QDirIterator it(at(u"t"_qs), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The start folder needs its own call, because the iterator yields what lies below it.
    setMode(at(u"t"_qs), folderMode);
    while (it.hasNext())
        setMode(it.next(), folderMode);
    // This has to follow the loop, which would open "closed" again along with the other folders.
    setMode(at(u"t/closed"_qs), {});

    const QString t = at(u"t"_qs);
    const QByteArray unprivileged = asUnprivileged([&] {
        QByteArray out;
        for (const bool batched : {true, false})
            for (int threads : {1, 2, 3, 8}) {
                FolderWalk walk(nullptr, threads);
                walk.setBatchedLookups(batched);
                // The same folder is measured twice in one call and the second result is taken.
                // What the walk remembers from the first must not make the second smaller.
                out += describe(walk.measure({t, t}).back()) + '\n';
            }
        return out;
    });
    // Two lookup modes with four thread counts make eight lines, and all of them have to equal
    // this one.
    const QByteArray once = describe(FolderMeasure{expected, files, at(u"t/closed"_qs), 1}) + '\n';
    EXPECT_EQ(unprivileged, once.repeated(8));
    setMode(at(u"t/closed"_qs), folderMode);
}

// Files and folders made and removed while the walk runs: what stays is
// measured exactly, what comes and goes adds nothing (it is empty) and is not
// taken for unreadable.
TEST_F(FileSystemTest, EntriesVanishingDuringTheWalkAreNotErrors)
{
    // Over 40 folders of 10 files the sizes f + i add up to 9600 bytes.
    qint64 expected = 0;
    for (int f = 0; f < 40; ++f)
        for (int i = 0; i < 10; ++i) {
            writeFile(at(QStringLiteral("v/keep%1/f%2").arg(f).arg(i)), QByteArray(f + i, 'x'));
            expected += f + i;
        }
    const QByteArray churn = QFile::encodeName(at(u"v/churn"_qs));
    ASSERT_EQ(mkdir(churn.constData(), 0755), 0);
    std::atomic<bool> stop{false};
    std::thread churner;
    // A failed ASSERT below returns from the test early, and destroying a thread that is still
    // joinable ends the whole program. The guard is declared after stop and churner, so it runs
    // before either is destroyed.
    const auto joinChurner = qScopeGuard([&] {
        stop = true;
        churner.join();
    });
    churner = std::thread([&] {
        // Even rounds create 200 empty files and 200 folders, odd rounds remove them again, so a
        // walk can list a name that is gone when it is looked up or opened.
        for (int round = 0; !stop.load(); ++round) {
            for (int i = 0; i < 200; ++i) {
                const QByteArray name = churn + "/n" + QByteArray::number(i);
                if (round % 2 == 0) {
                    close(open(name.constData(), O_CREAT | O_WRONLY, 0644));
                    mkdir((name + "d").constData(), 0755);
                } else {
                    unlink(name.constData());
                    rmdir((name + "d").constData());
                }
            }
        }
    });
    for (int run = 0; run < 30; ++run) {
        for (int threads : {1, 2, 4}) {
            const FolderMeasure m = FolderWalk(nullptr, threads).measure({at(u"v"_qs)}).front();
            // Bytes are compared but the number of files is not, as that depends on how many of
            // the passing files a walk happens to meet.
            ASSERT_EQ(m.bytes, expected) << run << ' ' << threads;
            ASSERT_EQ(m.unreadableCount, 0) << m.firstUnreadable.toStdString();
        }
    }
}

TEST_F(FileSystemTest, ProgressCountsWhatTheWalkMeasures)
{
    for (int f = 0; f < 30; ++f)
        for (int i = 0; i < 50; ++i)
            writeFile(at(QStringLiteral("g/f%1/x%2").arg(f).arg(i)), QByteArray(i, 'x'));
    writeFile(at(u"g2/one"_qs), QByteArray(4, 'x'));
    MeasureProgress progress;
    const auto results = FolderWalk(&progress, 3).measure({at(u"g"_qs), at(u"g2"_qs)});
    ASSERT_EQ(results.size(), 2u);
    // The sizes 0 to 49 sum to 1225 per folder, so 30 folders give 36750 bytes.
    EXPECT_EQ(results[0].bytes, 30 * (49 * 50 / 2));
    EXPECT_EQ(results[0].files, 1500);
    EXPECT_EQ(results[1].bytes, 4);
    // The progress object adds up across all folders of one call: 1500 + 1 files here and 36750 +
    // 4 bytes below, while the results stay separate for each folder.
    EXPECT_EQ(progress.files(), 1501);
    EXPECT_EQ(progress.bytes(), 30 * (49 * 50 / 2) + 4);
    // The path of "g" is also the beginning of the path of "g2", so a last reported path in either
    // folder is accepted.
    EXPECT_TRUE(progress.currentPath().startsWith(at(u"g"_qs))) << progress.currentPath().toStdString();

    MeasureProgress cancelled;
    // Cancelled before the walk starts. The result is then empty, with no entry for the folder, so
    // a caller has to check for this before taking the first one.
    cancelled.cancel();
    EXPECT_TRUE(FolderWalk(&cancelled).measure({at(u"g"_qs)}).empty());
}

// Pseudo file systems are views of the running system: a measure that comes
// upon one (a link to "/" reaches /proc and /sys) does not enter it.
TEST_F(FileSystemTest, PseudoFileSystemsAreNotEntered)
{
    EXPECT_EQ(GetFolderSize(u"/proc"_qs), 0);
    EXPECT_EQ(GetFolderSize(u"/sys"_qs), 0);

    // Mounted inside a measured folder, in a mount namespace of a child process.
    writeFile(at(u"m/real"_qs), QByteArray(12, 'x'));
    QDir().mkpath(at(u"m/proc"_qs));
    QDir().mkpath(at(u"m/sys"_qs));
    QDir().mkpath(at(u"m/dev"_qs));
    QDir().mkpath(at(u"m/tmp"_qs));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The child mounts in a namespace of its own, and the mounts end with it. The parent sees
    // plain empty folders, which can be removed as usual.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // This value stays when the namespace or a mount is refused, and the parent then skips the
        // test. The parent's own -2 and -3 differ from it, so a child that dies is a failure and
        // not a skip.
        qint64 result = -1;
        const auto place = [&](const char *sub) { return QFile::encodeName(at(QString::fromLatin1(sub))); };
        // Making "/" private, with everything below it, has to come before the first mount;
        // otherwise the mounts could spread back into the parent's namespace. The && chain stops
        // at the first step that fails.
        if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount("proc", place("m/proc").constData(), "proc", 0, nullptr) == 0
            && mount("sysfs", place("m/sys").constData(), "sysfs", 0, nullptr) == 0
            && mount("/dev", place("m/dev").constData(), nullptr, MS_BIND, nullptr) == 0
            && mount("tmpfs", place("m/tmp").constData(), "tmpfs", 0, nullptr) == 0) {
            // A tmpfs holds real files, so unlike the other three mounts it has to be entered and
            // its 30 bytes counted.
            const int fd = open((place("m/tmp") + "/data").constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0 && ftruncate(fd, 30) == 0)
                result = GetFolderSize(at(u"m"_qs));
        }
        (void)!write(pipeFds[1], &result, sizeof result);
        // _exit leaves without running destructors or exit handlers. With a normal return the
        // child's copy of m_dir would remove the folder while the parent still uses it.
        _exit(0);
    }
    // The parent has to close its own writing end, or read would wait forever if the child died
    // without writing.
    close(pipeFds[1]);
    qint64 result = -2;
    if (read(pipeFds[0], &result, sizeof result) != sizeof result)
        result = -3;
    close(pipeFds[0]);
    // Waits for the child to be gone, and its mounts with it, before the test ends and the
    // temporary folder is removed.
    waitpid(child, nullptr, 0);
    if (result == -1)
        GTEST_SKIP() << "no right to mount in a mount namespace here; /proc and /sys were checked";
    // The real file and the tmpfs file; nothing from proc, sysfs or devtmpfs.
    EXPECT_EQ(result, 12 + 30);
}
