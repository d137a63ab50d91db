// The planned disks checked, not assumed: each disk's exact image laid out
// by libisofs from the captured trees (nothing looked up again), against the
// medium it is meant for.
#pragma once

#include "OnDiscCost.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CapturedTrees;
class TElements;

struct TDiskImageSize {
    int Number = 0;
    qint64 DataBytes = 0;   // the files' bytes (the disk's UsedBytes)
    qint64 ImageBytes = -1; // the exact image as this program writes it; -1 when it could not be laid out
    qint64 DiscBytes = -1;  // ImageBytes with the 150-sector pad of `xorriso -as mkisofs`: the size on the disc
    qint64 FreeBytes = 0;   // medium bytes - DiscBytes; negative when it does not fit
    bool Fits = false;      // DiscBytes is known and at most the medium's bytes
};

// One entry per real disk of list's disk table (CalcDisks must have run
// since the last change of membership), in the table's order. Elements not
// captured in contents are captured now. Each disk is laid out as the disk
// writer lays it out (DiskLayout) for layout: names, clashes resolved, and
// with the folder structure kept, the folders above the elements.
std::vector<TDiskImageSize> CheckDiskImages(const TElements &list, CapturedTrees &contents, qint64 mediumBytes,
                                            DiskPlacement layout = DiskPlacement::AtRoot);

// The disks of a plan measured on their medium.
struct TMediumReport {
    QString MediumName;                // the medium's name in the current language
    std::vector<TDiskImageSize> Disks; // CheckDiskImages of the plan
    DiskPlacement Layout = DiskPlacement::AtRoot; // how Disks placed the paths: as planned, or as last written
    qint64 MediumBytes = 0;            // what the medium holds

    const TDiskImageSize *find(int diskNumber) const;
};
