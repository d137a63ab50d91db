// The data sets the disc tests plan and measure, made as real (sparse) files.
#pragma once

#include <QString>
#include <QStringList>

namespace discfixtures {

struct TDataSet {
    const char *Name;
    // Makes the set inside folder and returns the paths that become elements.
    QStringList (*Make)(const QString &folder);
};

QStringList makeTinyFiles(const QString &folder);   // 3,000 files of 1 B-4 KiB in one folder, plus 500 at the root
QStringList makePhotos(const QString &folder);      // 60 files of 1-12 MiB, each an element
QStringList makeHugeFiles(const QString &folder);   // 4 GiB - 1, 4 GiB, 9 GiB + 1 and a small one
QStringList makeDeepTree(const QString &folder);    // 25 levels, names of 200 bytes with non-ASCII letters
QStringList makeCaseNames(const QString &folder);   // names that differ only in case, root clashes, empty files and folders

} // namespace discfixtures

namespace discfixtures {
// Many small files: 40 folders of 600 files of 1 B-64 KiB and 200 loose ones
// (about 790 MB). Their sector rounding and records add some 4 %.
QStringList makeSmallFiles(const QString &folder);
// 150 photo-sized files of 1-12 MiB, each an element.
QStringList makeManyPhotos(const QString &folder);
} // namespace discfixtures
