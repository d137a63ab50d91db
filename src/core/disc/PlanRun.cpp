/*
 * Plans a list onto disks and gathers what the report and later writing need. The request becomes
 * a target for PlanDisks, run again while a reserve changes the disk count. The disk table is then
 * rebuilt, images are measured and folder trees kept, all from one set of captured trees. A
 * cancelled PlanDisks returns early with Finished still false.
 */
#include "PlanRun.h"

#include "CapturedTrees.h"
#include "DiscMedium.h"
#include "DiscPlanner.h"
#include "FileAttributes.h"
#include "StringTable.h"

namespace {

TCollateMethod collateMethodOf(CollateMethod method)
{
    switch (method) {
    case CollateMethod::Fast:
        return &TElements::CollateFast;
    case CollateMethod::Ordered:
        return &TElements::CollateOrdered;
    case CollateMethod::Standard:
        break;
    }
    return &TElements::CollateStandard;
}

// The elements on a disk that hold a folder path.
std::vector<const TElement *> elementsWithFolders(const TElements &list)
{
    std::vector<const TElement *> elements;
    for (const auto &e : list.Items) {
        if (e->DiskNo <= 0)
            continue;
        for (const TItem &item : e->Items)
            if (item.Attributes & faDirectory) {
                elements.push_back(e.get());
                break;
            }
    }
    return elements;
}

} // namespace

TPlanResult RunPlan(TElements &list, const TPlanRequest &request)
{
    TPlanResult result;
    result.Method = request.Method;
    TPlanTarget target{request.Medium, request.DiskBytes, request.Layout};
    target.Split = request.Split;
    target.SplitAt = request.SplitAt;
    list.DiskCapacity = request.Medium ? request.Medium->bytes() : request.DiskBytes;
    const TCollateMethod method = collateMethodOf(request.Method);
    // On a medium: the trees captured while planning, measured again after.
    CapturedTrees contents;
    if (list.Count() > 0 && list.DiskCapacity > 0) {
        if (!PlanDisks(list, target, method, request.MaxDisks, contents, request.Progress))
            return result;
        // The reserve depends on the disk count and the count on the reserve, so planning repeats
        // until a pass leaves the count unchanged. If 5 disks become 6 once the reserve for 5 is
        // taken, the reserve for 6 is tried; 6 again ends the loop. qMax keeps the reserve from
        // shrinking between passes.
        for (int planned = 0; request.ReserveFor && planned != list.UsedDiskCount;) {
            planned = list.UsedDiskCount;
            target.ReserveBytes = qMax(target.ReserveBytes, request.ReserveFor(planned));
            if (!PlanDisks(list, target, method, request.MaxDisks, contents, request.Progress))
                return result;
        }
        result.ReserveBytes = target.ReserveBytes;
        // The placed list in disk order: sorting 100,000 elements takes a
        // moment, so it is done here, on the run's thread.
        if (list.Distributable)
            list.Sort(smDiskAsc);
    }
    // Must follow the last planning and sorting, since CheckDiskImages reads the disk table.
    list.CalcDisks();
    if (request.Medium) {
        // Images are checked against the medium less the reserve, so Fits also means the reserve
        // stays free.
        const qint64 bytes = request.Medium->bytes();
        result.Medium = TMediumReport{LocalText(request.Medium->Key),
                                      CheckDiskImages(list, contents, bytes - result.ReserveBytes, request.Layout),
                                      request.Layout, bytes};
    }
    if (request.KeepFolders) {
        // On a medium, CheckDiskImages has already captured the elements on disks.
        if (!request.Medium)
            contents.capture(elementsWithFolders(list));
        // Comes after the measuring because it moves trees out of contents.
        result.Folders = PlannedFolders::take(list, contents);
    }
    result.Finished = true;
    return result;
}
