// Real originals in a temporary folder, a run's disk table over them, and the
// independent tools (xorriso, md5sum) that check what the writers made.
#pragma once

#include "CapturedTrees.h"
#include "DiskLayout.h"
#include "DiskWriteJob.h"
#include "Elements.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace writetest {

using testsupport::runTool;

// Sets up real files in one temporary folder, plans them onto disks and writes the result into
// another, then lets outside tools judge it. A test first creates originals with makeFile(),
// registers them with add(), may freeze folder contents with keepPlannedFolders(), and then calls
// plans() or write(). These steps share m_list and m_planned, so their order matters. treeOf()
// turns a folder into a map, so that two trees can be compared with one equality check.
inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    // The bytes may start uninitialized because the loop overwrites each of them.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xff);
    return bytes;
}

// Every file below root (relative path -> bytes) and every symbolic link
// (relative path -> "-> target"), folders as "/" entries.
inline QMap<QString, QByteArray> treeOf(const QString &root)
{
    // The map sorts by path, so the order in which the folder is read does not affect a
    // comparison.
    QMap<QString, QByteArray> tree;
    // System makes dangling links show up as well. Links are listed but not followed, as
    // FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        // Links are tested first because isDir() follows them: a link to a folder would otherwise
        // be recorded as "/".
        if (info.isSymLink()) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(info.filePath()).constData(), target, sizeof target);
            // readlink() adds no terminating zero, so the length comes from n; a failed call (-1)
            // records an empty target.
            tree.insert(rel, "-> " + QByteArray(target, n > 0 ? n : 0));
        }
        else if (info.isDir())
            tree.insert(rel, "/");
        else
            tree.insert(rel, testsupport::readFile(info.filePath()));
    }
    return tree;
}

// Mounts a tmpfs of sizeBytes on folder; false when this process may not.
inline bool mountTmpfs(const QString &folder, qint64 sizeBytes)
{
    const QByteArray options = "size=" + QByteArray::number(sizeBytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// MNT_DETACH takes the mount out of the tree at once, even while a file on it is still open.
inline void unmount(const QString &folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

class DiskWriteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_originals.isValid());
        ASSERT_TRUE(m_target.isValid());
    }

    QString source(const QString &rel) const { return m_originals.path() + QLatin1Char('/') + rel; }
    QString target(const QString &rel = QString()) const
    {
        return rel.isEmpty() ? m_target.path() : m_target.path() + QLatin1Char('/') + rel;
    }

    QByteArray makeFile(const QString &rel, qsizetype size)
    {
        // The seed comes from the name, so files of different names get different contents, and a
        // repeated call with the same name and size gives the same bytes.
        const QByteArray bytes = randomBytes(size, quint32(qHash(rel)));
        testsupport::writeFile(source(rel), bytes);
        return bytes;
    }

    // One element of the given paths (below the originals' folder) on disk.
    void add(const QStringList &rels, int disk)
    {
        // The paths become one string separated by ';', which makes several files a single
        // element.
        QStringList paths;
        for (const QString &rel : rels)
            paths.append(source(rel));
        m_list.SetCount(m_list.Count() + 1);
        TElement *element = m_list.GetElement(m_list.Count() - 1);
        element->SetPaths(paths.join(QLatin1Char(';')));
        // The size is computed from the paths just set, so the files should exist before add() is
        // called.
        element->CalcSize();
        element->DiskNo = disk;
    }

    // Keeps the folders' files as they are now, as a plan does (DiskEntry::planned).
    void keepPlannedFolders()
    {
        CapturedTrees trees;
        trees.captureAll(m_list);
        m_planned = PlannedFolders::take(m_list, trees);
    }

    QList<DiskPlan> plans(DiskLayout::Placement placement = DiskLayout::Placement::AtRoot)
    {
        // add() sets DiskNo directly on the elements, so the disks are recalculated before each
        // plan. m_planned is null unless keepPlannedFolders() has run.
        m_list.CalcDisks();
        return DiskLayout::plan(m_list, placement, m_planned.get());
    }

    QList<DiskWriteResult> write(DiskForm form, const QString &label = QStringLiteral("Test"),
                                 DiskLayout::Placement placement = DiskLayout::Placement::AtRoot, bool copies = false)
    {
        DiskWriteOptions options;
        options.form = form;
        options.targetFolder = target();
        options.label = label;
        options.copies = copies;
        // The plan is made afresh for each write, so elements added since the last call are
        // included.
        DiskWriteJob job(plans(placement), options);
        return job.run();
    }

    // The image extracted by xorriso into a new folder below the target.
    QString extract(const QString &image, const QString &into)
    {
        const QString folder = target(into);
        QByteArray output;
        // EXPECT is used because ASSERT cannot return from a function with a result; the folder
        // name comes back even after a failed extraction.
        EXPECT_EQ(runTool(QStringLiteral("xorriso"),
                          {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                           QStringLiteral("-extract"), QStringLiteral("/"), folder},
                          &output),
                  0)
            << output.toStdString();
        return folder;
    }

    static void expectMd5Passes(const QString &image)
    {
        QByteArray output;
        // Checksum handling is switched on before the image is loaded. The first check covers the
        // session as a whole, the second each file below "/"; a mismatch raises FAILURE and so a
        // nonzero exit code.
        EXPECT_EQ(runTool(QStringLiteral("xorriso"),
                          {QStringLiteral("-md5"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                           QStringLiteral("-check_md5"), QStringLiteral("FAILURE"), QStringLiteral("--"),
                           QStringLiteral("-check_md5_r"), QStringLiteral("FAILURE"), QStringLiteral("/"),
                           QStringLiteral("--")},
                          &output),
                  0)
            << output.toStdString();
    }

    // md5sum -c of the checksum list run inside the disk's root.
    static void expectChecksumsPass(const QString &list, const QString &root)
    {
        QByteArray output;
        // The names in the list are resolved against root, the working directory. With --strict a
        // malformed line fails the check too.
        EXPECT_EQ(runTool(QStringLiteral("md5sum"), {QStringLiteral("--strict"), QStringLiteral("-c"), list}, &output, root), 0)
            << output.toStdString();
    }

    QTemporaryDir m_originals;
    QTemporaryDir m_target;
    TElements m_list;
    std::shared_ptr<const PlannedFolders> m_planned; // keepPlannedFolders()
};

} // namespace writetest
