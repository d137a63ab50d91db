// The fast collating method: one first-fit walk per disk over the list sorted
// largest first, opening a new disk while some element was passed over.
#include "Elements.h"

#include "CandidateIndex.h"

void TElements::CollateFast(int maxDisks)
{
    const int first = beginCollating(maxDisks);
    if (first < 0)
        return;
    int made = UsedDiskCount;
    int n = 0;
    int k = 0;
    CandidateIndex index = CandidateIndex::forRun(*this);
    m_candidates = &index;
    bool done = false;
    while (!done) {
        nextDiskNumber(n, k);
        FillFrom(first, n, DiskCapacity);
        // Every candidate lies at or after first, so one that is left was
        // passed over by this walk.
        done = index.nextCandidate(first) >= index.size();
        if (++made == maxDisks)
            done = true;
    }
    m_candidates = nullptr;
    CalcDisks();
}
