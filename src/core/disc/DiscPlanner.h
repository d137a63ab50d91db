// Planning disks: one entry point for the window and the command line, for a
// plain byte count and for a real medium alike.
//
// Bytes only (no medium): the method runs on the elements' Bytes with
// DiskCapacity = the disk size, exactly as it always did.
// A medium: every element is captured (its folders walked once, into
// contents), the method runs on each element's on-disc cost (OnDiscCost.h)
// against the medium's size less the fixed part of every disk, and then the
// elements' Bytes and the disk table are back in data bytes with
// DiskCapacity = the medium's size. Every planned disk then fits the medium,
// imaged by this program or by `xorriso -as mkisofs` with its pad.
#pragma once

#include "Elements.h"
#include "OnDiscCost.h"

#include <QString>
#include <QtGlobal>

class CapturedTrees;
struct TDiscMedium;

// A collating method of the element list: CollateStandard, CollateFast,
// CollateOrdered or any other that reads Bytes, Checked, DiskNo and
// DiskCapacity, sets DiskNo and returns false when progress cancelled it.
using TCollateMethod = bool (TElements::*)(int maxDisks, const CollateProgress &progress);

struct TPlanTarget {
    const TDiscMedium *Medium = nullptr; // nullptr: plan in bytes
    qint64 DiskBytes = 0;                // the disk size when planning in bytes
    DiskPlacement Layout = DiskPlacement::AtRoot;
    // Bytes every disk leaves free for what comes with its set: what the
    // parity image of its set needs beyond the largest disk's image (its
    // checksums, description and structures), the set's indexes inside each
    // disc; 0 without either.
    qint64 ReserveBytes = 0;
    // Files larger than a disk are cut into parts (FileSplit.h); so are files
    // larger than SplitAt when it is above 0. With a medium a part that fills
    // a disk is measured by laying its disk out exactly, and takes that disk
    // whole in the plan.
    bool Split = false;
    qint64 SplitAt = 0;

    qint64 capacity() const; // what a disk holds: the medium's bytes or DiskBytes, less ReserveBytes
};

// Runs method(maxDisks, progress) on list for target (maxDisks 0 or less: no
// limit); false when progress cancelled it.
// Parts of files cut by an earlier plan are put together first; with
// target.Split the files too large are cut again for this plan.
// Measuring is the caller's (CalcSizes before). With a medium, contents
// receives the captured trees, for CheckDiskImages afterwards. Elements
// whose Bytes is 0 or less stay empty (-3) either way. The list's order
// afterwards is the method's (largest cost first; of equal costs, the larger
// data first), as after a run in bytes.
bool PlanDisks(TElements &list, const TPlanTarget &target, TCollateMethod method, int maxDisks,
               CapturedTrees &contents, const CollateProgress &progress = {});
