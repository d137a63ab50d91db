// The standard collating method: every disk is opened by the largest element
// still unplaced, and its room is completed by the first-fit walk, out of all
// later starting points, that leaves the least room (the earliest on a tie).
//
// The walks run on a CandidateIndex, which finds the next element that fits
// by search; CompletionSearch finds each disk's best walk without making most
// of them. Every disk gets exactly the elements the plain walk over the whole
// list gives it.
#include "Elements.h"

#include "CandidateIndex.h"
#include "CollatingRun.h"
#include "CompletionSearch.h"

int TElements::beginCollating(int maxDisks)
{
    if (Items.empty())
        return -1;
    ResetDisks(true);
    CalcDisks(); // now only the fixed disks are in the table
    if (maxDisks > 0 && UsedDiskCount >= maxDisks)
        return -1;
    if (!Distributable)
        return -1;
    Sort(smSizeDesc);
    int first = -1;
    for (int i = 0; i < Count(); ++i) {
        TElement *e = Items[i].get();
        if (e->DiskNo != DiskNotPlaced || !e->Checked)
            continue;
        if (e->Bytes <= DiskCapacity) {
            first = i;
            break;
        }
        e->DiskNo = DiskOversized;
    }
    if (first < 0) {
        CalcDisks();
        return -1;
    }
    Stale = false;
    return first;
}

bool TElements::CollateStandard(int maxDisks, const CollateProgress &progress)
{
    CollatingRun run(*this, maxDisks, progress);
    const int first = beginCollating(maxDisks);
    if (first < 0)
        return true;
    CandidateIndex index = CandidateIndex::forRun(*this);
    run.start(&index);
    CompletionSearch search(index);
    for (int j = index.nextCandidate(first); j < index.size(); j = index.nextCandidate(j + 1)) {
        TElement *opener = Items[j].get();
        const qint64 room = DiskCapacity - opener->Bytes;
        index.remove(j);
        // With no walk that takes anything, the walk from j places nothing either.
        const CompletionSearch::Best best = search.find(j + 1, room);
        opener->DiskNo = run.nextDiskNumber();
        FillFrom(best.start >= 0 ? best.start : j, opener->DiskNo, room);
        if (!run.diskDone(index.bytesFrom(0)))
            break;
    }
    if (run.cancelled())
        return false;
    CalcDisks();
    return true;
}

qint64 TElements::FillFrom(int start, int diskNo, qint64 capacity)
{
    // Only a running collate holds the candidates; outside one nothing is taken.
    if (!m_candidates)
        return capacity;
    if (diskNo <= 0)
        return m_candidates->trial(start, capacity);
    std::vector<int> placed;
    const qint64 left = m_candidates->place(start, capacity, placed);
    for (int pos : placed)
        Items[pos]->DiskNo = diskNo;
    return left;
}
