// Plain transcriptions of the collating methods, step by step: every trial
// walks the rest of the whole list. Slow on purpose (the standard method is
// cubic in the worst case); they are the yardstick the library's results are
// checked against, by the property test and by the benchmark.
#pragma once

#include "Elements.h"

namespace reference {

inline bool isCandidate(const TElement *e)
{
    return e->DiskNo == 0 && e->Checked;
}

inline qint64 fillFrom(TElements &list, int start, int diskNo, qint64 capacity)
{
    qint64 used = 0;
    for (int i = start; i < list.Count(); ++i) {
        TElement *e = list.GetElement(i);
        if (isCandidate(e) && used + e->Bytes <= capacity) {
            if (diskNo > 0)
                e->DiskNo = diskNo;
            used += e->Bytes;
        }
    }
    return capacity - used;
}

// Steps 1 to 10, shared by both methods: the position of the first element to
// distribute, or -1 when the run ends before it.
inline int beginRun(TElements &list, int maxDisks)
{
    if (list.Count() == 0)
        return -1;
    list.ResetDisks(true);
    list.CalcDisks();
    if (maxDisks > 0 && list.UsedDiskCount >= maxDisks)
        return -1;
    if (!list.Distributable)
        return -1;
    list.Sort(smSizeDesc);
    int first = -1;
    for (int i = 0; i < list.Count(); ++i) {
        TElement *e = list.GetElement(i);
        if (!isCandidate(e))
            continue;
        if (e->Bytes > list.DiskCapacity) {
            e->DiskNo = -2;
            continue;
        }
        first = i;
        break;
    }
    if (first < 0) {
        list.CalcDisks();
        return -1;
    }
    list.Stale = false;
    return first;
}

inline void nextDisk(TElements &list, int &n, int &k)
{
    n = n + 1;
    while (k < list.UsedDiskCount && list.GetDisk(k)->Number == n) {
        ++k;
        ++n;
    }
}

inline void collateStandard(TElements &list, int maxDisks)
{
    const int first = beginRun(list, maxDisks);
    if (first < 0)
        return;
    int made = list.UsedDiskCount;
    int n = 0;
    int k = 0;
    for (int j = first; j < list.Count(); ++j) {
        TElement *e = list.GetElement(j);
        if (!isCandidate(e))
            continue;
        const qint64 room = list.DiskCapacity - e->Bytes;
        int best = j;
        qint64 bestLeft = room;
        for (int m = j + 1; m < list.Count(); ++m) {
            if (!isCandidate(list.GetElement(m)))
                continue;
            const qint64 left = fillFrom(list, m, 0, room);
            if (left < bestLeft) {
                bestLeft = left;
                best = m;
            }
        }
        nextDisk(list, n, k);
        e->DiskNo = n;
        fillFrom(list, best, n, room);
        made = made + 1;
        if (made == maxDisks) {
            list.CalcDisks();
            return;
        }
    }
    list.CalcDisks();
}

inline void collateFast(TElements &list, int maxDisks)
{
    const int first = beginRun(list, maxDisks);
    if (first < 0)
        return;
    int made = list.UsedDiskCount;
    int n = 0;
    int k = 0;
    bool done = false;
    while (!done) {
        nextDisk(list, n, k);
        qint64 used = 0;
        done = true;
        for (int p = first; p < list.Count(); ++p) {
            TElement *e = list.GetElement(p);
            if (!isCandidate(e))
                continue;
            if (used + e->Bytes > list.DiskCapacity) {
                done = false;
            } else {
                e->DiskNo = n;
                used += e->Bytes;
            }
        }
        made = made + 1;
        if (made == maxDisks)
            done = true;
    }
    list.CalcDisks();
}

// Keep order: the steps before the first disk as in the other methods, but
// the list keeps its order and every oversized element is marked; then five
// lines of walk.
inline void collateOrdered(TElements &list, int maxDisks)
{
    if (list.Count() == 0)
        return;
    list.ResetDisks(true);
    list.CalcDisks();
    if ((maxDisks > 0 && list.UsedDiskCount >= maxDisks) || !list.Distributable)
        return;
    bool anyFits = false;
    for (int i = 0; i < list.Count(); ++i) {
        TElement *e = list.GetElement(i);
        if (isCandidate(e) && e->Bytes > list.DiskCapacity)
            e->DiskNo = -2;
        else if (isCandidate(e))
            anyFits = true;
    }
    if (!anyFits) {
        list.CalcDisks();
        return;
    }
    list.Stale = false;
    int made = list.UsedDiskCount;
    int n = 0;
    int k = 0;
    qint64 room = -1;
    for (int i = 0; i < list.Count(); ++i) {
        TElement *e = list.GetElement(i);
        if (!isCandidate(e))
            continue;
        if (e->Bytes > room && n > 0 && ++made == maxDisks)
            break;
        if (e->Bytes > room) {
            nextDisk(list, n, k);
            room = list.DiskCapacity;
        }
        e->DiskNo = n;
        room -= e->Bytes;
    }
    list.CalcDisks();
}

} // namespace reference
