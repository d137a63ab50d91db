// A safe bound of what an element takes on a disc in this program's image
// format (DiscImageFormat.h), from names and sizes alone.
//
// The bound is additive: a disk's image, with the 150-sector pad that
// `xorriso -as mkisofs` adds, never needs more than DiskFixedBytes() plus the
// sum of ElementCost() over its elements. So a collating method that fills
// disks of (medium - DiskFixedBytes()) bytes with elements of ElementCost()
// bytes plans only disks that fit the medium, however it combines them.
//
// Per element it counts: every file's data in whole sectors of 2,048 bytes;
// its directory records in the ISO 9660 tree (name mapped to at most 31
// characters plus ".;1", Rock Ridge PX, TF, NM with the whole name, the MD5
// attribute, a continuation entry), one per extent of at most 4,294,965,248
// bytes, and in the Joliet tree (at most 64 UTF-16 characters); records never
// span a sector, so record bytes are scaled by 2048 / (2048 - largest record);
// each folder's "." and "..", its four path-table entries and three sectors
// for the rounding of its ISO directory, its continuation area and its Joliet
// directory; 16 bytes per file in the MD5 array. Names may grow on the disc:
// ISO and Joliet names by up to 8 characters when the image maker tells clashing
// names apart, names at the root by up to 8 more when the writer renames
// clashing elements as "name (2)".
#pragma once

#include "DiscTree.h"
#include "DiskPlacement.h"

#include <QStringList>
#include <QtGlobal>

class TElement;


// Bytes every disk needs whatever it holds: system area, volume descriptors,
// both roots, path tables, MD5 tags and array, the block shared by empty
// files, the rounding of the root's areas, and the 150-sector pad.
qint64 DiskFixedBytes();

// The bound for an element whose paths are the top-level nodes of tree.
// ancestors: with DiskPlacement::KeepStructure, the names of the folders the
// element's paths sit in below the base folder, all of them (a path two
// levels down adds two names); each is charged in full, as if no other
// element shared it.
qint64 ElementCost(const DiscTree &tree, const QList<QByteArray> &ancestors = {});

// The same for an element of files alone, without capturing its tree: equal
// to ElementCost(CaptureDiscTree(element), ancestors) when no path of the
// element is a folder.
qint64 FilesElementCost(const TElement &element, const QList<QByteArray> &ancestors = {});
