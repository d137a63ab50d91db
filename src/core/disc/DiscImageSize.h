// The exact size of an image in this program's format (DiscImageFormat.h),
// laid out by libisofs from names and sizes alone: no file is opened or
// looked up, nothing is written.
#pragma once

#include "DiscTree.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Sectors of the image that holds every top-level node of trees at its root
// (folders with their whole tree), without the pad of `xorriso -as mkisofs`:
// the length of the image `xorriso -as mkisofs -iso-level 3 -R -J --md5
// -no-pad` writes from the same files. Its -print-size says less: it sizes an
// image that will not be written, which records no MD5 of the files (one
// checksum-array sector instead of one per 128 files, and no checksum index
// in the files' records). Names that clash at the root are given as
// "name (2)", "name (3)" and so on, in the order of trees and their nodes.
// -1 when libisofs refuses the tree (a name longer than 255 bytes, no memory).
qint64 ExactImageSectors(const std::vector<const DiscTree *> &trees);

// A top-level node of a captured tree at the path it takes on the disc
// ("2026-12/raw"; the folders on the way are made).
struct TDiscPlacement {
    const DiscTree *Tree = nullptr;
    int Node = -1;
    QByteArray DiscPath; // names as the file system stores them, "/" between; unique on the disc
};

// The same for nodes placed anywhere on the disc, as the disk writer lays
// them out (DiskLayout). -1 when libisofs refuses the tree.
qint64 ExactImageSectors(const std::vector<TDiscPlacement> &placements);
