// The unplaced elements of one collating run, indexed so that a first-fit walk
// over the list costs a few logarithmic searches instead of a pass over every
// element.
//
// Positions are list positions. The sizes given at construction must be in
// the list's order and that order must be largest first (the order both
// collating methods walk). Every position starts as a candidate when its flag
// says so; candidates only ever leave (remove, place), they never come back.
// A candidate's size must be greater than 0.
//
// Candidates of equal size form a block; the walks of the completion search
// look sizes up block by block, so that a list of few distinct sizes (sizes
// on a disc come in whole sectors) is searched in a few small arrays.
//
// Between changes (remove, place) the lookups may run on several threads at
// once: the only thing they write is the shortcut of the next-candidate and
// next-block links, and every value written there is correct for every reader.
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
    // Sum of the candidates' sizes at positions below pos.
    qint64 prefix(int pos) const;
    // The position after the first count candidates at or after pos: the
    // next candidate's position, or size() when fewer are left.
    int afterCandidates(int pos, int count) const;
    // The first candidate that does not fit when every candidate from pos on
    // is taken in turn while the total stays within room (size() when all
    // fit); sum receives what they take. pos must be a candidate or size().
    int endOfRun(int pos, qint64 room, qint64 &sum) const;
    // The most candidates that fit into room together: how many of the
    // smallest ones do.
    int mostThatFit(qint64 room) const;
    // Size of the smallest candidate; 0 when there is none.
    qint64 smallestBytes() const;
    // The first-fit walk of room over every candidate of at most room bytes,
    // taken in list order. Returns the room left.
    qint64 fillWithSmaller(qint64 room);

    // When every candidate's size leaves the same remainder divided by some
    // modulus above 1, such a modulus and that remainder; else modulus 0. A
    // walk that takes n candidates then leaves room less n times the
    // remainder, modulo the modulus. Found for the candidates at construction
    // (the largest modulus then), so it holds for every later state.
    struct SharedRemainder {
        qint64 modulus = 0;
        qint64 remainder = 0;
    };
    SharedRemainder sharedRemainder() const { return m_shared; }
    // Blocks that still have candidates.
    int liveBlockCount() const { return m_liveBlocks; }
    // For every block (blockOf) that has candidates, at most how many
    // candidates fillWithSmaller takes for a room below that block's size.
    // Costs about liveBlockCount() times its logarithm.
    std::vector<int> takenBelowBlocks();
    int blockOf(int pos) const { return m_blockOf[pos]; }
    // Candidates at positions in [from, to).
    int candidatesBetween(int from, int to) const { return countBelow(to) - countBelow(from); }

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

    // Candidates at positions below pos.
    int countBelow(int pos) const;

    // Blocks, numbered in list order (largest size first).
    int blockCount() const { return int(m_blockBytes.size()); }
    // First block at or after k that still holds a candidate; blockCount() when none.
    int nextLiveBlock(int k);
    // First block whose size is at most room (live or not).
    int firstBlockNotLarger(qint64 room) const;
    // The largest k with blockPrefix(k) <= limit; its prefix goes to sum.
    int lastBlockPrefixWithin(qint64 limit, qint64 &sum) const;
    // Sum of the candidates' sizes in blocks below k.
    qint64 blockPrefix(int k) const;

    std::vector<qint64> m_bytes;
    std::vector<qint64> m_tree;   // Fenwick tree of the candidates' sizes
    std::vector<int> m_counts;    // Fenwick tree of the number of candidates
    std::vector<int> m_next;      // next-candidate links, compressed on lookup
    int m_topBit = 0;
    int m_candidateCount = 0;
    // firstNotLarger's shortcut: m_firstAtMost[v] is the first position whose
    // size is below (v + 1) << m_bucketShift, so a lookup searches one bucket.
    std::vector<int> m_firstAtMost;
    int m_bucketShift = 0;

    std::vector<int> m_blockOf;        // by position
    std::vector<int> m_blockStart;     // first position of every block, then size()
    std::vector<qint64> m_blockBytes;  // the size of each block's candidates
    std::vector<int> m_blockLive;      // candidates left in each block
    std::vector<qint64> m_blockTree;   // Fenwick tree of the blocks' candidate bytes
    std::vector<int> m_nextBlock;      // next-live-block links, compressed on lookup
    int m_blockTopBit = 0;
    int m_lastLiveBlock = -1;          // -1: no candidate left
    int m_liveBlocks = 0;
    SharedRemainder m_shared;
    // firstBlockNotLarger's shortcut, as m_firstAtMost for positions.
    std::vector<int> m_firstBlockAtMost;
    int m_blockShift = 0;
};
