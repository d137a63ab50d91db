// Looking up the entries of a folder in batches and one at a time, on a real
// folder holding every kind of entry.
#include "EntryLookups.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

using testsupport::writeFile;

namespace {

// One row of the table: error is an errno value, or 0 when the entry is found. Folders and names
// that are not found are expected with size 0.
struct Expected {
    const char *name;
    int error;
    bool isFolder;
    qint64 size;
};

// One line per name: what was found.
QByteArray describe(const std::vector<const char *> &names, const std::vector<EntryLookup> &results)
{
    // Each line reads name, error, folder flag, size, as in "file1 0 0 100". Comparing texts shows
    // at once which names differ; results must have as many entries as names.
    QByteArray text;
    for (size_t i = 0; i < names.size(); ++i)
        text += QByteArray(names[i]) + ' ' + QByteArray::number(results[i].error) + ' '
                + QByteArray::number(int(results[i].isFolder)) + ' ' + QByteArray::number(results[i].size) + '\n';
    return text;
}

QByteArray lookUpAll(const QString &folder, const std::vector<const char *> &names, bool batched,
                     bool *usedRing = nullptr)
{
    // The names are looked up relative to this descriptor, so it has to stay open until lookUp
    // returns.
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The failure is returned as text because this also runs inside asUnprivileged, which hands
    // back bytes. It matches no expected text, so the comparison fails and shows the reason.
    // usedRing is then left as the caller set it.
    if (fd < 0)
        return "cannot open the folder";
    EntryLookups lookups(batched);
    std::vector<EntryLookup> results(names.size());
    lookups.lookUp(fd, names.data(), int(names.size()), results.data());
    close(fd);
    if (usedRing)
        *usedRing = lookups.usedRing();
    return describe(names, results);
}

class EntryLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
        // file0 is empty, file1 has 100 bytes, and so on up to 900 for file9, so a result given to
        // the wrong name shows in its size.
        for (int i = 0; i < 10; ++i)
            writeFile(m_root + QStringLiteral("/file%1").arg(i), QByteArray(i * 100, 'x'));
        QFile big(m_root + QStringLiteral("/big"));
        // 5368709120 bytes, more than 32 bits can hold, with next to no disk space used.
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(5LL << 30)); // sparse
        big.close();
        ASSERT_TRUE(QDir(m_root).mkdir(QStringLiteral("sub")));
        const QByteArray root = QFile::encodeName(m_root);
        // The relative target is stored as written, so the link's own length is that of "file3", 5
        // bytes.
        ASSERT_EQ(symlink("file3", (root + "/to-file").constData()), 0);
        ASSERT_EQ(symlink("sub", (root + "/to-folder").constData()), 0);
        ASSERT_EQ(symlink("gone", (root + "/dangling").constData()), 0);
        // A link to itself can be looked up as a link, but following it fails with ELOOP.
        ASSERT_EQ(symlink("self", (root + "/self").constData()), 0);
        // Opening a pipe to read would wait for a writer, so this entry also shows that a lookup
        // does not open what it finds.
        ASSERT_EQ(mkfifo((root + "/pipe").constData(), 0644), 0);
    }

    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

// Links are not followed: each counts with its own length (its target's name).
TEST_F(EntryLookupsTest, BatchesFindWhatSingleLookupsFind)
{
    const std::vector<Expected> table = {
        {"file0", 0, false, 0},      {"file1", 0, false, 100},   {"file9", 0, false, 900},
        {"big", 0, false, 5LL << 30}, {"sub", 0, true, 0},        {"to-file", 0, false, 5},
        {"to-folder", 0, false, 3},  {"dangling", 0, false, 4},  {"self", 0, false, 4},
        {"pipe", 0, false, 0},       {"missing", ENOENT, false, 0}, {"file1/below", ENOTDIR, false, 0},
    };
    // Enough names that the ring is worth making.
    std::vector<const char *> names;
    std::vector<EntryLookup> expected;
    // 16 rounds of 12 names make 192 lookups, with found and failing names mixed in one batch.
    // Each result must land at the index of its name.
    for (int round = 0; round < 16; ++round)
        for (const Expected &e : table) {
            names.push_back(e.name);
            expected.push_back(EntryLookup{e.error, e.isFolder, e.size});
        }
    const QByteArray wanted = describe(names, expected);
    bool usedRing = false;
    EXPECT_EQ(lookUpAll(m_root, names, true, &usedRing), wanted);
    EXPECT_EQ(lookUpAll(m_root, names, false), wanted);
    // A small batch is looked up one by one.
    bool smallUsedRing = true;
    EXPECT_EQ(lookUpAll(m_root, {names.begin(), names.begin() + 3}, true, &smallUsedRing),
              wanted.left(wanted.indexOf("big")));
    // The flag started as true, so false here was really written by the lookup.
    EXPECT_FALSE(smallUsedRing);
    // Both comparisons above have run by now. The skip tells that the batched one fell back to
    // single lookups, so a pass is not taken for a check of the ring.
    if (!usedRing)
        GTEST_SKIP() << "io_uring is not available here: only single lookups were checked";
}

// In a folder that may be listed but not searched, every lookup is refused,
// batched or not.
TEST_F(EntryLookupsTest, AFolderThatCannotBeSearchedRefusesEveryLookup)
{
    // Others may read the folder but not search it: opening it for reading works, and reaching an
    // entry by name does not.
    ASSERT_TRUE(QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther));
    std::vector<const char *> names;
    for (int round = 0; round < 16; ++round)
        for (const char *name : {"file0", "file1", "file2", "file3", "file4", "file5", "sub", "to-file", "missing"})
            names.push_back(name);
    const QByteArray seen = asUnprivileged([&] {
        return lookUpAll(m_root, names, true) + "--\n" + lookUpAll(m_root, names, false);
    });
    QByteArray refused;
    // "missing" is expected with EACCES too, not ENOENT: the right to search is checked before the
    // name is looked for.
    for (const char *name : names)
        refused += QByteArray(name) + ' ' + QByteArray::number(EACCES) + " 0 0\n";
    EXPECT_EQ(seen, refused + "--\n" + refused);
    ASSERT_TRUE(QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
