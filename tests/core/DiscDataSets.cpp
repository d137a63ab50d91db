/*
 * Builds sparse files under the caller's folder and returns the paths that are to become elements.
 * A folder comes back as one path that stands for the files in it, a loose file as its own path.
 * Random sizes come from randomSizes with a fixed seed per set, so a rerun gets the same lengths.
 */
#include "DiscDataSets.h"

#include "DiscFixtures.h"

#include <QDir>

namespace discfixtures {

QStringList makeTinyFiles(const QString &folder)
{
    QStringList paths;
    // One stream serves both groups: sizes 0 to 2999 go into the folder, 3000 to 3499 to the loose
    // files, so 501 paths come back.
    const auto sizes = randomSizes(3500, 1, 4096, 7);
    for (int i = 0; i < 3000; ++i)
        makeFile(folder + QStringLiteral("/tiny/f%1.dat").arg(i), sizes[size_t(i)]);
    paths << folder + QStringLiteral("/tiny");
    for (int i = 3000; i < 3500; ++i) {
        const QString path = folder + QStringLiteral("/loose_%1.txt").arg(i);
        makeFile(path, sizes[size_t(i)]);
        paths << path;
    }
    return paths;
}

QStringList makePhotos(const QString &folder)
{
    QStringList paths;
    const auto sizes = randomSizes(60, 1 << 20, 12 << 20, 11);
    for (int i = 0; i < 60; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.JPG").arg(1000 + i);
        makeFile(path, sizes[size_t(i)]);
        paths << path;
    }
    return paths;
}

QStringList makeHugeFiles(const QString &folder)
{
    const QStringList paths{folder + QStringLiteral("/just below 4 GiB.bin"),
                            folder + QStringLiteral("/exactly 4 GiB.bin"),
                            folder + QStringLiteral("/nine GiB and one.bin"),
                            folder + QStringLiteral("/small.txt")};
    // Matched to paths by position. The shifts need 64 bits: 4 << 30 is 4294967296, one more than
    // 32 unsigned bits hold.
    const qint64 sizes[] = {(Q_INT64_C(4) << 30) - 1, Q_INT64_C(4) << 30, (Q_INT64_C(9) << 30) + 1, 5};
    for (int i = 0; i < 4; ++i)
        makeFile(paths[i], sizes[i]);
    return paths;
}

QStringList makeDeepTree(const QString &folder)
{
    QString path = folder + QStringLiteral("/deep");
    // left counts UTF-16 units: the pattern has 13, two of them the emoji, so 60 is four repeats
    // plus 8 and no surrogate pair is cut.
    const QString longName = QString::fromUtf8("Größe-日本語-😀-").repeated(7).left(60);
    for (int level = 0; level < 25; ++level) {
        path += QLatin1Char('/') + (level % 2 ? longName : QStringLiteral("d%1").arg(level));
        for (int f = 0; f < 6; ++f)
            makeFile(path + QStringLiteral("/%1 file %2 with a rather long name.txt").arg(longName).arg(f),
                     100 * level + f);
    }
    return {folder + QStringLiteral("/deep")};
}

QStringList makeCaseNames(const QString &folder)
{
    // Needs a case-sensitive file system; elsewhere the four names would open one file.
    for (const char *name : {"Readme.txt", "README.TXT", "readme.txt", "ReadMe.Txt"})
        makeFile(folder + QStringLiteral("/case/") + QString::fromLatin1(name), 3000);
    // makeFile creates only the parents of a file, so a folder that stays empty is made directly.
    QDir().mkpath(folder + QStringLiteral("/case/empty folder"));
    makeFile(folder + QStringLiteral("/case/empty file"), 0);
    // Two elements with one name: the second goes to the disc as "x.dat (2)".
    makeFile(folder + QStringLiteral("/a/x.dat"), 10000);
    makeFile(folder + QStringLiteral("/b/x.dat"), 20000);
    // The order matters: a/x.dat comes first, which makes b/x.dat the second of that name.
    return {folder + QStringLiteral("/case"), folder + QStringLiteral("/a/x.dat"), folder + QStringLiteral("/b/x.dat")};
}

} // namespace discfixtures

namespace discfixtures {

QStringList makeSmallFiles(const QString &folder)
{
    QStringList paths;
    // 40 * 600 + 200 = 24200: k takes one size per file across both loops, so this number and the
    // loop counts must change together.
    const auto sizes = randomSizes(24200, 1, 65536, 23);
    size_t k = 0;
    for (int d = 0; d < 40; ++d) {
        const QString sub = folder + QStringLiteral("/set%1").arg(d, 2, 10, QLatin1Char('0'));
        for (int f = 0; f < 600; ++f)
            makeFile(sub + QStringLiteral("/part %1.bin").arg(f), sizes[k++]);
        paths << sub;
    }
    for (int f = 0; f < 200; ++f) {
        const QString path = folder + QStringLiteral("/loose %1.bin").arg(f);
        makeFile(path, sizes[k++]);
        paths << path;
    }
    return paths;
}

QStringList makeManyPhotos(const QString &folder)
{
    QStringList paths;
    const auto sizes = randomSizes(150, 1 << 20, 12 << 20, 5);
    for (int i = 0; i < 150; ++i) {
        const QString path = folder + QStringLiteral("/DSC%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        makeFile(path, sizes[size_t(i)]);
        paths << path;
    }
    return paths;
}

} // namespace discfixtures
