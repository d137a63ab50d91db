// The unplaced elements of one collating run, indexed so that a first-fit walk
// over the list costs a few logarithmic searches instead of a pass over every
// element.
//
// Positions are list positions. The sizes given at construction must be in
// the list's order and that order must be largest first (the order both
// collating methods walk). Every position starts as a candidate when its flag
// says so; candidates only ever leave (remove, place), they never come back.
// A candidate's size must be greater than 0.
#pragma once

#include <QtGlobal>

#include <vector>

class TElements;

class CandidateIndex {
public:
    CandidateIndex(std::vector<qint64> bytes, const std::vector<bool> &isCandidate);
    // The candidates of a run over the list as it is now: checked elements
    // that are not placed (DiskNo 0).
    static CandidateIndex forRun(const TElements &list);

    int size() const { return int(m_bytes.size()); }
    qint64 bytesAt(int pos) const { return m_bytes[pos]; }

    // First candidate at or after pos; size() when there is none.
    int nextCandidate(int pos);
    // First candidate at or after pos whose size is at most room; size() when none.
    int firstFit(int pos, qint64 room);
    // Total size of the candidates at or after pos.
    qint64 bytesFrom(int pos) const;

    void remove(int pos);

    // The greedy first-fit completion: walks the candidates from start to the
    // end and takes every one that still fits into room. Returns the room left.
    // trial() takes nothing away; place() removes what it takes and appends
    // those positions, in list order, to placed.
    qint64 trial(int start, qint64 room);
    qint64 place(int start, qint64 room, std::vector<int> &placed);

    // After a trial from the candidate start (whose size fits room), the next
    // candidate whose trial can end differently. Trials from candidates of one
    // size that fill room with that size alone take the same smaller ones
    // after it, so only the first of them needs to be tried.
    int nextDistinctTrial(int start, qint64 room);

private:
    // Sum of the candidates' sizes at positions below pos.
    qint64 prefix(int pos) const;
    // The largest pos with prefix(pos) <= limit; its prefix goes to sum.
    int lastPrefixWithin(qint64 limit, qint64 &sum) const;
    // First position whose size is at most room (candidate or not).
    int firstNotLarger(qint64 room) const;
    // One run of the walk: from the first fitting candidate at or after pos,
    // every following candidate while the total fits. Returns the position
    // after the run (the first candidate that did not fit, or size()), or -1
    // when no candidate fits; room shrinks by what the run took and begin
    // receives the run's first position.
    int takeRun(int pos, qint64 &room, int &begin);

    std::vector<qint64> m_bytes;
    std::vector<qint64> m_tree;   // Fenwick tree of the candidates' sizes
    std::vector<int> m_next;      // next-candidate links, compressed on lookup
    int m_topBit = 0;
};
