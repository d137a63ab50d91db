// One run of a collating method over a list: numbers the new disks around the
// fixed ones, counts them against the disk limit, tells the progress callback
// about every disk, and puts the list back as it was when the callback
// cancels. While it lives with an index bound, the list's FillFrom works on
// that index; the binding ends with the run on every way out.
#pragma once

#include "Elements.h"

#include <utility>
#include <vector>

class CollatingRun {
public:
    // Takes note of the list as it is before the run.
    CollatingRun(TElements &list, int maxDisks, const CollateProgress &progress);
    ~CollatingRun();
    CollatingRun(const CollatingRun &) = delete;
    CollatingRun &operator=(const CollatingRun &) = delete;

    // Call once the disk table holds only the fixed disks, before the first
    // disk; index may be null for a method that walks the list itself.
    void start(CandidateIndex *index);
    // The smallest number above the last one that no fixed disk uses.
    int nextDiskNumber();
    // After every filled disk: false when the run must end here, because the
    // limit is reached or the callback cancelled (the list is then restored).
    bool diskDone(qint64 bytesLeft);
    bool cancelled() const { return m_cancelled; }

private:
    void restore();

    TElements &m_list;
    const int m_maxDisks;
    const CollateProgress &m_progress;
    int m_inUse = 0;   // disks in use, fixed ones included
    int m_made = 0;    // new disks of this run
    int m_number = 0;  // the last number given
    int m_fixed = 0;   // fixed disks of the table passed so far
    bool m_cancelled = false;

    std::vector<std::pair<TElement *, int>> m_before; // list order and disk numbers
    quint8 m_sortMode = smNone;
    bool m_stale = true;
    bool m_distributable = false;
};
