// What a plan on a real medium adds to the result report and the status
// line: per disk the size on the disc and the space left on the medium, and
// a disk that does not fit said so plainly.
#pragma once

#include "DiskImageCheck.h"

#include <QString>
#include <QStringList>

#include <vector>

// The lines a disk block of the report adds below its summary size, each a
// caption (with no colon) and a value: "Size on the disc" and "Space left on
// the medium", or "Does not fit on the medium, too large by" and the excess,
// or "Size on the disc could not be measured" with an empty value. No
// entry for the disk (nullptr) counts as not measured: it is never shown as
// fitting.
struct TMediumLine {
    QString Caption;
    QString Value;
    bool Warning = false; // the disk does not fit or was not measured
};
std::vector<TMediumLine> MediumLines(const TDiskImageSize *disk);

// The status line after a run on a medium: "All 3 disks fit on BD-R 25 GB",
// "2 of 5 disks do not fit on CD-R 80 min", "1 of 5 disks does not fit on
// CD-R 80 min", or for a plan of one disk "The disk fits on DVD+R" and "The
// disk does not fit on DVD+R" (a disk not measured counts as not fitting);
// empty when the plan has no disk.
QString MediumFitStatus(const TMediumReport &report);
