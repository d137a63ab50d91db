// The trees of files the measuring benchmarks share: folders of 100 sparse
// files of random length (up to 1 MB), ten top folders. TESSAPART_BENCH_DIR
// names a folder to keep them in between runs and programs (a tree found
// complete there is used again, so a tree of a million files is made once);
// otherwise they go into a temporary folder of the run.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace benchtrees {

inline QString workDir()
{
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("TESSAPART_BENCH_DIR");
    return kept.isEmpty() ? temporary.path() : kept;
}

inline void createFile(const QString &path, off_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (size > 0 && ftruncate(fd, size) != 0)
            perror("ftruncate");
        ::close(fd);
    }
}

// folders * 100 files, in name/top0 ... name/top9; the file "complete" marks
// a finished tree.
inline QString makeTree(const QString &name, int folders)
{
    const QString root = workDir() + u'/' + name;
    if (QFile::exists(root + QStringLiteral("/complete")))
        return root;
    std::mt19937 random(1);
    for (int f = 0; f < folders; ++f) {
        const QString folder = root + QStringLiteral("/top%1/folder%2").arg(f / (folders / 10)).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < 100; ++i)
            createFile(folder + QStringLiteral("/file%1.bin").arg(i), off_t(random() % 1000000));
    }
    createFile(root + QStringLiteral("/complete"), 0);
    return root;
}

// 100,000 files in 1,000 folders.
inline const QString &hundredThousandTree()
{
    static const QString root = makeTree(QStringLiteral("tree"), 1000);
    return root;
}

// 1,000,000 files in 10,000 folders.
inline const QString &millionTree()
{
    static const QString root = makeTree(QStringLiteral("million"), 10000);
    return root;
}

} // namespace benchtrees
