// The writers read each element's tree as measuring did: at any depth, with
// paths of any length, each folder once, pseudo file systems empty. Checked
// on real trees against xorriso's reading of the image and find's of folders.
#include "DiskFileList.h"
#include "DiskWriteFixture.h"
#include "MeasureProgress.h"
#include "TreeRemover.h"
#include "../model/PrintQString.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace writetest;

namespace {

// A chain of folders made one below the other (no path is ever spelled out
// whole, so any depth and length can be made); below every level in
// fileLevels a file "fN.bin" of random bytes. The files by their path
// relative to the chain's top, folders as "/".
QMap<QString, QByteArray> makeChain(const QString &top, const QByteArray &folderName, int depth,
                                    const QList<int> &fileLevels)
{
    QMap<QString, QByteArray> tree;
    EXPECT_TRUE(QDir().mkpath(top));
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    QString rel;
    for (int level = 1; level <= depth && fd >= 0; ++level) {
        EXPECT_EQ(::mkdirat(fd, folderName.constData(), 0755), 0) << level;
        const int below = ::openat(fd, folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = below;
        rel += (rel.isEmpty() ? QString() : QStringLiteral("/")) + QString::fromUtf8(folderName);
        tree.insert(rel, "/");
        if (!fileLevels.contains(level))
            continue;
        const QByteArray name = "f" + QByteArray::number(level) + ".bin";
        const QByteArray bytes = randomBytes(1000 + level * 37, quint32(level));
        const int file = ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        EXPECT_EQ(::write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(file);
        tree.insert(rel + QLatin1Char('/') + QString::fromUtf8(name), bytes);
    }
    if (fd >= 0)
        ::close(fd);
    return tree;
}

// find's listing below root: "relative path<TAB>type<TAB>size" per entry, and
// for files "name<TAB>md5" (md5sum run in each file's own folder, as no
// whole path of a long tree opens). Reads the tree without our code.
QStringList findListing(const QString &root)
{
    QByteArray listing, sums;
    EXPECT_EQ(testsupport::runTool(QStringLiteral("find"), {root, QStringLiteral("-mindepth"), QStringLiteral("1"),
                                                          QStringLiteral("-printf"), QStringLiteral("%P\t%y\t%s\n")},
                                   &listing),
              0);
    EXPECT_EQ(testsupport::runTool(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f"),
                                                          QStringLiteral("-execdir"), QStringLiteral("md5sum"),
                                                          QStringLiteral("{}"), QStringLiteral("+")},
                                   &sums),
              0);
    QStringList lines;
    for (const QByteArray &line : listing.split('\n'))
        if (!line.isEmpty()) {
            const QList<QByteArray> parts = line.split('\t');
            // A folder's size is the file system's own affair.
            lines << QString::fromUtf8(parts[1] == "d" ? parts[0] + "\td" : line);
        }
    for (const QByteArray &line : sums.split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line.mid(line.indexOf("./") + 2) + "\t" + line.left(32));
    lines.sort();
    return lines;
}

// Lowers the limit of open descriptors for its lifetime.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    struct rlimit m_saved;
};

class DiskTreeWalkTest : public DiskWriteFixture {
protected:
    void TearDown() override
    {
        for (auto it = m_mounts.crbegin(); it != m_mounts.crend(); ++it)
            unmount(*it);
    }

    bool mountOn(const char *type, const QString &what, const QString &where, unsigned long flags)
    {
        if (::mount(QFile::encodeName(what).constData(), QFile::encodeName(where).constData(), type, flags, nullptr) != 0)
            return false;
        m_mounts << where;
        return true;
    }

    QStringList m_mounts;
};

} // namespace

// 300 levels with 48 descriptors allowed: a walk holding one per level runs out.
TEST_F(DiskTreeWalkTest, TreeDeeperThanTheDescriptorLimitMakesAnImage)
{
    const QMap<QString, QByteArray> chain = makeChain(source(QStringLiteral("Deep")), "d", 300, {1, 150, 299, 300});
    add({QStringLiteral("Deep")}, 1);
    QList<DiskWriteResult> results;
    {
        const DescriptorLimit limit(48);
        results = write(DiskForm::Image);
    }
    ASSERT_EQ(results.size(), 1);
    ASSERT_EQ(results[0].status, DiskWriteResult::Status::Verified) << results[0].message.toStdString();
    expectMd5Passes(results[0].path);
    QMap<QString, QByteArray> expected{{QStringLiteral("Deep"), "/"}};
    for (auto it = chain.cbegin(); it != chain.cend(); ++it)
        expected.insert(QStringLiteral("Deep/") + it.key(), it.value());
    EXPECT_EQ(treeOf(extract(results[0].path, QStringLiteral("x"))), expected);
}

// 40 levels of 120-byte names: about 4.9 KB of path, more than PATH_MAX.
TEST_F(DiskTreeWalkTest, PathsLongerThanPathMaxInEveryForm)
{
    const QByteArray name = QByteArray(119, 'n') + "/";
    const QString top = source(QStringLiteral("Long"));
    makeChain(top, name.chopped(1), 40, {2, 39, 40});
    add({QStringLiteral("Long")}, 1);
    QStringList expected;
    for (const QString &line : findListing(top))
        expected << (line.contains(QLatin1Char('\t')) && line.section(QLatin1Char('\t'), 1, 1).size() == 32
                         ? line
                         : QStringLiteral("Long/") + line);
    expected << QStringLiteral("Long\td");
    expected.sort();

    for (const bool copies : {false, true}) {
        SCOPED_TRACE(copies ? "copies" : "links");
        const QList<DiskWriteResult> folder = write(DiskForm::Folder, QStringLiteral("Test"), DiskLayout::Placement::AtRoot, copies);
        ASSERT_EQ(folder[0].status, DiskWriteResult::Status::Written) << folder[0].message.toStdString();
        EXPECT_EQ(findListing(folder[0].path), expected);
        ASSERT_TRUE(TreeRemover::remove(target()));
        ASSERT_TRUE(QDir().mkpath(target()));
    }
    // xorriso refuses paths this long in an image; our own reading checks
    // every file's size and MD5 against the originals.
    const QList<DiskWriteResult> image = write(DiskForm::Image);
    EXPECT_EQ(image[0].status, DiskWriteResult::Status::Verified) << image[0].message.toStdString();
    EXPECT_TRUE(TreeRemover::remove(top)); // beyond what QTemporaryDir removes
}

// A link to /proc, inside a folder and as a path of the list: the link is
// kept as it is; the path, followed, is a pseudo file system and empty.
TEST_F(DiskTreeWalkTest, LinksToProcAreNotRefused)
{
    const QByteArray bytes = makeFile(QStringLiteral("Tree/a.bin"), 5000);
    ASSERT_EQ(::symlink("/proc", QFile::encodeName(source(QStringLiteral("Tree/proc"))).constData()), 0);
    ASSERT_EQ(::symlink("/proc", QFile::encodeName(source(QStringLiteral("Processes"))).constData()), 0);
    add({QStringLiteral("Tree")}, 1);
    add({QStringLiteral("Processes")}, 1);
    const QList<DiskWriteResult> results = write(DiskForm::Image);
    ASSERT_EQ(results[0].status, DiskWriteResult::Status::Verified) << results[0].message.toStdString();
    const QMap<QString, QByteArray> expected{{QStringLiteral("Tree"), "/"},
                                             {QStringLiteral("Tree/a.bin"), bytes},
                                             {QStringLiteral("Tree/proc"), "-> /proc"},
                                             {QStringLiteral("Processes"), "/"}};
    EXPECT_EQ(treeOf(extract(results[0].path, QStringLiteral("x"))), expected);
}

// A folder bound below itself and a proc mounted inside the tree: each is an
// empty folder, as measuring counted them.
TEST_F(DiskTreeWalkTest, BindMountLoopAndMountedProcAreEmptyFolders)
{
    const QByteArray a = makeFile(QStringLiteral("Tree/a.bin"), 3000);
    const QByteArray b = makeFile(QStringLiteral("Tree/inner/b.bin"), 7000);
    ASSERT_TRUE(QDir().mkpath(source(QStringLiteral("Tree/inner/loop"))));
    ASSERT_TRUE(QDir().mkpath(source(QStringLiteral("Tree/kernel"))));
    if (!mountOn(nullptr, source(QStringLiteral("Tree")), source(QStringLiteral("Tree/inner/loop")), MS_BIND)
        || !mountOn("proc", QStringLiteral("proc"), source(QStringLiteral("Tree/kernel")), 0))
        GTEST_SKIP() << "cannot mount here (needs root)";
    add({QStringLiteral("Tree")}, 1);
    EXPECT_EQ(m_list.GetElement(0)->Bytes, 10000);
    for (const DiskForm form : {DiskForm::Image, DiskForm::Folder}) {
        const QList<DiskWriteResult> results = write(form);
        ASSERT_EQ(results.size(), 1);
        ASSERT_TRUE(results[0].status == DiskWriteResult::Status::Verified
                    || results[0].status == DiskWriteResult::Status::Written)
            << results[0].message.toStdString();
        const QMap<QString, QByteArray> expected{
            {QStringLiteral("Tree"), "/"},       {QStringLiteral("Tree/a.bin"), a},
            {QStringLiteral("Tree/inner"), "/"}, {QStringLiteral("Tree/inner/b.bin"), b},
            {QStringLiteral("Tree/inner/loop"), "/"}, {QStringLiteral("Tree/kernel"), "/"}};
        EXPECT_EQ(treeOf(form == DiskForm::Image ? extract(results[0].path, QStringLiteral("x")) : results[0].path), expected);
        ASSERT_TRUE(TreeRemover::remove(target()));
        ASSERT_TRUE(QDir().mkpath(target()));
    }
}

// Removing a tree of long paths leaves nothing of it, and what its links
// point to stays.
TEST(TreeRemover, RemovesLongTreesAndNeverFollowsLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    testsupport::writeFile(kept, "stays");
    const QString top = dir.filePath(QStringLiteral("tree"));
    makeChain(top, QByteArray(200, 'x'), 30, {1, 15, 30});
    ASSERT_EQ(::symlink(QFile::encodeName(kept).constData(), QFile::encodeName(top + QStringLiteral("/link")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path()).constData(), QFile::encodeName(top + QStringLiteral("/up")).constData()), 0);
    QString error;
    EXPECT_TRUE(TreeRemover::remove(top, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(top));
    EXPECT_EQ(testsupport::readFile(kept), "stays");
    EXPECT_TRUE(TreeRemover::remove(top)); // gone already
}

// A cancelled walk gives no contents and no error: the job reports the disk
// as cancelled, not failed.
TEST_F(DiskTreeWalkTest, CancelledWalkGivesNothingAndNoError)
{
    makeFile(QStringLiteral("Tree/a.bin"), 100);
    add({QStringLiteral("Tree")}, 1);
    MeasureProgress progress;
    progress.cancel();
    QString error = QStringLiteral("unset");
    EXPECT_TRUE(DiskFileList::collect(plans().first(), &error, &progress).isEmpty());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QList<DiskFile> files = DiskFileList::collect(plans().first(), &error);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].discPath, QStringLiteral("Tree/a.bin"));
    EXPECT_EQ(files[1].size, 100);
}
