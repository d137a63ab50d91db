// The room the indexes inside the discs of a set take (DiscIndex.h), bound
// before planning: the last disc of a set carries the lines of every file of
// the set, whichever disc a file lands on, so every disc leaves that room
// (TPlanRequest::ReserveFor). Each file's lines are bound from its original
// path (DiscIndex::boundPerFile); folders are walked once for their files.
#pragma once

#include <QtGlobal>

#include <functional>

class TElements;

class DiscIndexBound {
public:
    // The bytes of every file's lines, over the elements of list that have a
    // size.
    static qint64 linesOf(const TElements &list);
    // What every disk of a set of `disks` disks leaves free, the lines being
    // `lines` bytes: on a medium with each index file's last sector and its
    // records in the image's trees, on a byte count (which counts the files'
    // bytes alone) the files' bytes.
    static std::function<qint64(int disks)> reserveFor(qint64 lines, bool medium);
};
