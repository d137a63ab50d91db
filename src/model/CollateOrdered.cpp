// The order-keeping collating method: the list is walked in its own order and
// every element goes onto the current disk while it fits; the first one that
// does not fit closes the disk and opens the next. Nothing is sorted, so a
// list in name or date order keeps that order across its disks. Fixed disks,
// the disk limit, oversized and empty elements are treated as by the other
// methods.
#include "Elements.h"

#include "CollatingRun.h"

bool TElements::CollateOrdered(int maxDisks, const CollateProgress &progress)
{
    CollatingRun run(*this, maxDisks, progress);
    if (Items.empty())
        return true;
    ResetDisks(true);
    CalcDisks(); // now only the fixed disks are in the table
    if ((maxDisks > 0 && UsedDiskCount >= maxDisks) || !Distributable)
        return true;
    const auto isCandidate = [](const TElement *e) { return e->DiskNo == DiskNotPlaced && e->Checked; };
    qint64 bytesLeft = 0;
    for (const auto &owned : Items) {
        TElement *e = owned.get();
        if (!isCandidate(e))
            continue;
        if (e->Bytes > DiskCapacity)
            e->DiskNo = DiskOversized;
        else
            bytesLeft += e->Bytes;
    }
    if (bytesLeft == 0) {
        CalcDisks();
        return true;
    }
    Stale = false;
    run.start(nullptr);

    int disk = 0; // the disk being filled; 0 before the first
    qint64 room = 0;
    bool more = true;
    for (auto it = Items.begin(); it != Items.end() && more; ++it) {
        TElement *e = it->get();
        if (!isCandidate(e))
            continue;
        if (disk > 0 && e->Bytes > room) {
            more = run.diskDone(bytesLeft);
            disk = 0;
            if (!more)
                break;
        }
        if (disk == 0) {
            disk = run.nextDiskNumber();
            room = DiskCapacity;
        }
        e->DiskNo = disk;
        room -= e->Bytes;
        bytesLeft -= e->Bytes;
    }
    if (disk > 0)
        run.diskDone(bytesLeft);
    if (run.cancelled())
        return false;
    CalcDisks();
    return true;
}
