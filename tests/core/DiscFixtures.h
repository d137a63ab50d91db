// Data sets on disc and the independent measure of them: real files in a
// temporary folder (large ones sparse) and xorriso's own image size.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace discfixtures {

// Creates the file with that length, sparse, and the folders on the way.
void makeFile(const QString &path, qint64 size);

// How xorriso is asked for the size of an image.
enum class Xorriso {
    PrintSize,      // -print-size: its estimate, with the 150-sector pad
    PrintSizeNoPad, // -print-size -no-pad
    WrittenNoPad,   // the image written to /dev/null with -no-pad: its real length
};

// Sectors `xorriso -as mkisofs -iso-level 3 -R -J --md5` gives for the paths,
// each grafted at the image's root under its own name (or the name of the
// same position in rootNames). -1 when xorriso fails.
qint64 xorrisoSectors(const QStringList &paths, Xorriso how, const QStringList &rootNames = {});

// A reproducible stream of sizes in [low, high].
std::vector<qint64> randomSizes(int count, qint64 low, qint64 high, quint32 seed);

} // namespace discfixtures
