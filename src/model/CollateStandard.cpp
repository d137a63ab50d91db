// The standard collating method: every disk is opened by the largest element
// still unplaced, and its room is completed by the first-fit walk, out of all
// later starting points, that leaves the least room (the earliest on a tie).
//
// The walks run on a CandidateIndex, which finds the next element that fits
// by search, and most trial walks are never made because their result is
// known: a start with too few bytes left behind it cannot leave less room,
// a trial that leaves nothing cannot be beaten, and several starts of one
// size can only repeat the first one's walk. Every disk gets exactly the
// elements the plain walk over the whole list gives it.
#include "Elements.h"

#include "CandidateIndex.h"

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

void TElements::nextDiskNumber(int &n, int &k) const
{
    ++n;
    // The fixed disks sit in the table from index 4 on, sorted by number.
    while (k < UsedDiskCount && Disks[4 + k].Number == n) {
        ++k;
        ++n;
    }
}

void TElements::CollateStandard(int maxDisks)
{
    const int first = beginCollating(maxDisks);
    if (first < 0)
        return;
    int made = UsedDiskCount;
    int n = 0;
    int k = 0;
    CandidateIndex index = CandidateIndex::forRun(*this);
    m_candidates = &index;

    for (int j = index.nextCandidate(first); j < index.size(); j = index.nextCandidate(j + 1)) {
        TElement *opener = Items[j].get();
        const qint64 room = DiskCapacity - opener->Bytes;
        index.remove(j);
        int best = j;
        qint64 bestLeft = room;
        // A start too large for room walks on exactly like the first start
        // that fits, so trials begin there. A trial takes at most every
        // candidate from its start on, so it leaves at least room minus their
        // total, a bound that only grows for later starts: once it cannot
        // beat bestLeft, no later trial can either.
        for (int m = index.firstFit(j + 1, room); m < index.size(); m = index.nextDistinctTrial(m, room)) {
            if (room - index.bytesFrom(m) >= bestLeft)
                break;
            const qint64 left = FillFrom(m, 0, room);
            if (left < bestLeft) {
                bestLeft = left;
                best = m;
                if (left == 0)
                    break;
            }
        }
        nextDiskNumber(n, k);
        opener->DiskNo = n;
        FillFrom(best, n, room);
        if (++made == maxDisks)
            break;
    }
    m_candidates = nullptr;
    CalcDisks();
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
