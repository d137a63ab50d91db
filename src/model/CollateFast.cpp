// The fast collating method: one first-fit walk per disk over the list sorted
// largest first, opening a new disk while some element was passed over.
#include "Elements.h"

#include "CandidateIndex.h"
#include "CollatingRun.h"

bool TElements::CollateFast(int maxDisks, const CollateProgress &progress)
{
    CollatingRun run(*this, maxDisks, progress);
    const int first = beginCollating(maxDisks);
    if (first < 0)
        return true;
    CandidateIndex index = CandidateIndex::forRun(*this);
    run.start(&index);
    for (;;) {
        FillFrom(first, run.nextDiskNumber(), DiskCapacity);
        // Every candidate lies at or after first, so one that is left was
        // passed over by this walk.
        const bool placedAll = index.nextCandidate(first) >= index.size();
        if (!run.diskDone(index.bytesFrom(0)) || placedAll)
            break;
    }
    if (run.cancelled())
        return false;
    CalcDisks();
    return true;
}
