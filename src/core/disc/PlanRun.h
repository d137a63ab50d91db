// One planning run, the same for the window and the command line: the
// request says how to plan (method, a byte count or a medium, layout, disk
// limit), the run plans the list, puts it in disk order and, on a medium,
// measures every planned disk's exact image. A plan made by either front end
// from the same list and settings is the same plan.
//
// Measuring the elements is the caller's (CalcSizes before).
#pragma once

#include "DiskImageCheck.h"
#include "Elements.h"
#include "OnDiscCost.h"
#include "PlannedFolders.h"
#include "ResultReport.h"

#include <QtGlobal>

#include <functional>
#include <optional>

struct TDiscMedium;

enum class CollateMethod { Standard, Fast, Ordered };

struct TPlanRequest {
    CollateMethod Method = CollateMethod::Standard;
    const TDiscMedium *Medium = nullptr; // nullptr: plan in bytes
    qint64 DiskBytes = 0;                // the disk size without a medium
    DiskPlacement Layout = DiskPlacement::AtRoot;
    int MaxDisks = 0;                    // the most disks in use at the end; 0 or less: no limit
    // Files larger than a disk (or than SplitAt, when above 0) cut into
    // parts collated like other elements (TPlanTarget).
    bool Split = false;
    qint64 SplitAt = 0;
    // The bytes every disk of a set of `disks` disks leaves free for what
    // comes with the set (parity images, the set's indexes inside each disc),
    // on a medium or a byte count. The list is planned again until the number
    // of disks holds. None: nothing is left free.
    std::function<qint64(int disks)> ReserveFor;
    // Keep the folders' files as planned (TPlanResult::Folders), for disks
    // written later: on a medium the planning walk's own, else one walk more.
    bool KeepFolders = false;
    // Called after every disk made; false cancels the run (CollateProgress).
    CollateProgress Progress;
};

struct TPlanResult {
    CollateMethod Method = CollateMethod::Standard;
    bool Finished = false;    // false: cancelled, and the list is as it was
    qint64 ReserveBytes = 0;  // what every disk leaves free (ReserveFor)
    // With a medium: every disk's exact image on it, in the layout planned
    // (or, once measured again, as last written).
    std::optional<TMediumReport> Medium;
    // The parity images written for this plan ("Write disks..."), for the
    // report.
    QList<ReportParityImage> ParityImages;
    // The folders as planned (TPlanRequest::KeepFolders), else null.
    std::shared_ptr<const PlannedFolders> Folders;

    const TMediumReport *mediumReport() const { return Medium ? &*Medium : nullptr; }
    // The disks were filled in list order ("Keep order").
    bool keptOrder() const { return Method == CollateMethod::Ordered; }
};

// Plans list for request: its DiskCapacity becomes the disk size (the
// medium's bytes on a medium); a list with elements and a size is collated
// and, when distributable, sorted by disk; the disk table is rebuilt; on a
// medium every disk is measured in request.Layout.
TPlanResult RunPlan(TElements &list, const TPlanRequest &request);
