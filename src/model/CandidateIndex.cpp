#include "CandidateIndex.h"

#include "Elements.h"

#include <algorithm>
#include <climits>
#include <atomic>
#include <bit>
#include <functional>
#include <numeric>

namespace {

// Path halving over next-links in which a live entry links to itself;
// relaxed atomics because lookups may share the links.
int followLinks(std::vector<int> &links, int pos)
{
    int x = pos;
    for (;;) {
        std::atomic_ref<int> link(links[size_t(x)]);
        const int next = link.load(std::memory_order_relaxed);
        if (next == x)
            return x;
        const int after = std::atomic_ref<int>(links[size_t(next)]).load(std::memory_order_relaxed);
        link.store(after, std::memory_order_relaxed);
        x = after;
    }
}

// Buckets of sizes (sorted largest first), about one per size and at most
// 65,536: first[v] becomes the first index whose size is below v << shift.
// Returns shift.
int buildBuckets(const std::vector<qint64> &sizes, std::vector<int> &first)
{
    const int n = int(sizes.size());
    const qint64 largest = n > 0 ? std::max<qint64>(sizes.front(), 0) : 0;
    const int bucketBits = std::min(16, int(std::bit_width(unsigned(std::max(n, 1)))));
    int shift = 0;
    while ((largest >> shift) >= (qint64(1) << bucketBits))
        ++shift;
    const int buckets = int(largest >> shift) + 1;
    first.resize(size_t(buckets) + 1);
    int pos = 0;
    for (int v = buckets; v >= 0; --v) {
        const qint64 below = qint64(v) << shift;
        while (pos < n && sizes[size_t(pos)] >= below)
            ++pos;
        first[size_t(v)] = pos;
    }
    return shift;
}

// The first index whose size is at most room, through the buckets.
int firstAtMost(const std::vector<qint64> &sizes, const std::vector<int> &first, int shift, qint64 room)
{
    const auto larger = [room](qint64 b) { return b > room; };
    if (room < 0)
        return int(std::partition_point(sizes.begin(), sizes.end(), larger) - sizes.begin());
    // Sizes below v << shift are at most room; sizes from (v + 1) << shift on are larger.
    const qint64 v = room >> shift;
    if (v + 1 >= qint64(first.size()))
        return 0;
    const auto begin = sizes.begin() + first[size_t(v + 1)];
    const auto end = sizes.begin() + first[size_t(v)];
    return int(std::partition_point(begin, end, larger) - sizes.begin());
}

// Sum of the first k entries of a Fenwick tree (tree[0] unused).
template <typename T>
T fenwickPrefix(const std::vector<T> &tree, int k)
{
    T sum = 0;
    for (int i = k; i > 0; i -= i & -i)
        sum += tree[size_t(i)];
    return sum;
}

// The largest k with fenwickPrefix(tree, k) <= limit, its prefix into sum;
// topBit is the largest power of two not above the entries' count.
int fenwickLastWithin(const std::vector<qint64> &tree, int topBit, qint64 limit, qint64 &sum)
{
    const int entries = int(tree.size()) - 1;
    int k = 0;
    qint64 acc = 0;
    for (int step = topBit; step > 0; step >>= 1) {
        const int probe = k + step;
        if (probe <= entries && acc + tree[size_t(probe)] <= limit) {
            k = probe;
            acc += tree[size_t(probe)];
        }
    }
    sum = acc;
    return k;
}

} // namespace

CandidateIndex::CandidateIndex(std::vector<qint64> bytes, const std::vector<bool> &isCandidate)
    : m_bytes(std::move(bytes))
{
    const int n = size();
    m_tree.assign(n + 1, 0);
    m_counts.assign(n + 1, 0);
    m_next.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        m_next[i] = isCandidate[i] ? i : i + 1;
        if (isCandidate[i]) {
            m_tree[i + 1] = m_bytes[i];
            m_counts[i + 1] = 1;
            ++m_candidateCount;
        }
    }
    m_next[n] = n;
    // Linear-time Fenwick build: push every node's sum up to its parent.
    for (int i = 1; i <= n; ++i) {
        const int parent = i + (i & -i);
        if (parent <= n) {
            m_tree[parent] += m_tree[i];
            m_counts[parent] += m_counts[i];
        }
    }
    m_topBit = n > 0 ? int(std::bit_floor(unsigned(n))) : 0;
    m_bucketShift = buildBuckets(m_bytes, m_firstAtMost);

    for (int i = 0; i < n; ++i) {
        if (i == 0 || m_bytes[i] != m_bytes[i - 1]) {
            m_blockStart.push_back(i);
            m_blockBytes.push_back(m_bytes[i]);
            m_blockLive.push_back(0);
        }
        m_blockOf.push_back(int(m_blockBytes.size()) - 1);
        if (isCandidate[i])
            ++m_blockLive.back();
    }
    m_blockStart.push_back(n);
    const int blocks = blockCount();
    m_blockTree.assign(blocks + 1, 0);
    m_nextBlock.resize(blocks + 1);
    for (int k = 0; k < blocks; ++k) {
        m_blockTree[k + 1] = m_blockLive[k] * m_blockBytes[k];
        m_nextBlock[k] = m_blockLive[k] > 0 ? k : k + 1;
        if (m_blockLive[k] > 0) {
            m_lastLiveBlock = k;
            ++m_liveBlocks;
        }
    }
    m_nextBlock[blocks] = blocks;
    for (int k = 1; k <= blocks; ++k) {
        const int parent = k + (k & -k);
        if (parent <= blocks)
            m_blockTree[parent] += m_blockTree[k];
    }
    m_blockTopBit = blocks > 0 ? int(std::bit_floor(unsigned(blocks))) : 0;
    m_blockShift = buildBuckets(m_blockBytes, m_firstBlockAtMost);

    // Every size is congruent to the smallest modulo the gcd of the
    // differences; most lists of bytes reach a gcd of 1 within a few blocks.
    if (m_lastLiveBlock >= 0) {
        const qint64 smallest = m_blockBytes[m_lastLiveBlock];
        qint64 gcd = 0;
        for (int k = 0; k < m_lastLiveBlock && gcd != 1; ++k)
            if (m_blockLive[k] > 0)
                gcd = std::gcd(gcd, m_blockBytes[k] - smallest);
        if (gcd > 1)
            m_shared = {gcd, smallest % gcd};
    }
}

CandidateIndex CandidateIndex::forRun(const TElements &list)
{
    std::vector<qint64> bytes;
    std::vector<bool> isCandidate;
    bytes.reserve(list.Items.size());
    isCandidate.reserve(list.Items.size());
    for (const auto &e : list.Items) {
        bytes.push_back(e->Bytes);
        isCandidate.push_back(e->DiskNo == DiskNotPlaced && e->Checked);
    }
    return CandidateIndex(std::move(bytes), isCandidate);
}

int CandidateIndex::nextCandidate(int pos)
{
    return followLinks(m_next, pos);
}

int CandidateIndex::firstNotLarger(qint64 room) const
{
    return firstAtMost(m_bytes, m_firstAtMost, m_bucketShift, room);
}

int CandidateIndex::nextLiveBlock(int k)
{
    return followLinks(m_nextBlock, k);
}

int CandidateIndex::firstBlockNotLarger(qint64 room) const
{
    return firstAtMost(m_blockBytes, m_firstBlockAtMost, m_blockShift, room);
}

qint64 CandidateIndex::blockPrefix(int k) const
{
    return fenwickPrefix(m_blockTree, k);
}

int CandidateIndex::lastBlockPrefixWithin(qint64 limit, qint64 &sum) const
{
    return fenwickLastWithin(m_blockTree, m_blockTopBit, limit, sum);
}

int CandidateIndex::firstFit(int pos, qint64 room)
{
    return nextCandidate(std::max(pos, firstNotLarger(room)));
}

qint64 CandidateIndex::prefix(int pos) const
{
    return fenwickPrefix(m_tree, pos);
}

qint64 CandidateIndex::bytesFrom(int pos) const
{
    return prefix(size()) - prefix(pos);
}

int CandidateIndex::lastPrefixWithin(qint64 limit, qint64 &sum) const
{
    return fenwickLastWithin(m_tree, m_topBit, limit, sum);
}

int CandidateIndex::countBelow(int pos) const
{
    return fenwickPrefix(m_counts, pos);
}

int CandidateIndex::afterCandidates(int pos, int count) const
{
    const qint64 limit = qint64(countBelow(pos)) + count;
    if (limit >= m_candidateCount)
        return size();
    int at = 0;
    int acc = 0;
    for (int step = m_topBit; step > 0; step >>= 1) {
        const int probe = at + step;
        if (probe <= size() && acc + m_counts[probe] <= limit) {
            at = probe;
            acc += m_counts[probe];
        }
    }
    return at;
}

int CandidateIndex::endOfRun(int pos, qint64 room, qint64 &sum) const
{
    const qint64 base = prefix(pos);
    qint64 reached = 0;
    const int end = lastPrefixWithin(base + room, reached);
    sum = reached - base;
    return end;
}

int CandidateIndex::mostThatFit(qint64 room) const
{
    const qint64 total = prefix(size());
    if (total <= room)
        return m_candidateCount;
    // The candidate at the found position is the last that does not belong
    // to the smallest ones that fit.
    qint64 reached = 0;
    const int overflow = lastPrefixWithin(total - room - 1, reached);
    return m_candidateCount - countBelow(overflow + 1);
}

qint64 CandidateIndex::smallestBytes() const
{
    return m_lastLiveBlock >= 0 ? m_blockBytes[m_lastLiveBlock] : 0;
}

qint64 CandidateIndex::fillWithSmaller(qint64 room)
{
    // Block by block: from the largest block that fits, as many of its
    // candidates as fit, which are the ones the walk takes next.
    const qint64 smallest = smallestBytes();
    const int blocks = blockCount();
    int from = 0;
    while (smallest > 0 && room >= smallest) {
        const int k = nextLiveBlock(std::max(from, firstBlockNotLarger(room)));
        if (k >= blocks)
            break;
        const qint64 b = m_blockBytes[k];
        const qint64 live = m_blockLive[k];
        const qint64 take = live == 1 || room < 2 * b ? 1 : std::min(live, room / b);
        room -= take * b;
        from = k + 1;
        if (take < live)
            continue;
        // Following blocks that fit whole start a run the tree takes at once.
        const int next = nextLiveBlock(from);
        if (next < blocks && m_blockLive[next] * m_blockBytes[next] <= room) {
            const qint64 base = blockPrefix(next);
            qint64 reached = 0;
            from = lastBlockPrefixWithin(base + room, reached);
            room -= reached - base;
        }
    }
    return room;
}

std::vector<int> CandidateIndex::takenBelowBlocks()
{
    std::vector<int> live; // blocks with candidates, largest size first
    for (int k = nextLiveBlock(0); k < blockCount(); k = nextLiveBlock(k + 1))
        live.push_back(k);
    std::vector<int> bound(size_t(blockCount()), 0);
    // below[i]: the most a walk takes whose first candidate is of the live
    // block i (index into live) or a smaller one, for a room below the next
    // larger size than that first one; worked out from the smallest block up.
    const size_t n = live.size();
    std::vector<qint64> below(n + 2, 0);
    const auto sizeOf = [&](size_t i) { return m_blockBytes[size_t(live[i])]; };
    // The first live block from `from` on whose size is below limit.
    const auto firstBelow = [&](size_t from, qint64 limit) {
        const auto notBelow = [&](int k) { return m_blockBytes[size_t(k)] >= limit; };
        return size_t(std::partition_point(live.begin() + qint64(from), live.end(), notBelow) - live.begin());
    };
    // The most a walk takes whose first candidate is of block i and whose
    // room is below limit (above the block's size). It takes up to `first`
    // of block i; what is left is below `after`, walked over smaller blocks:
    // block i + 1 first, with that bound, or a smaller one, whose room is then
    // also below the next larger size, so that below[] holds. A long chain of
    // such blocks ends with the most candidates that fit at all.
    const std::function<qint64(size_t, qint64, int)> takenFrom = [&](size_t i, qint64 limit, int depth) -> qint64 {
        if (depth > 64)
            return mostThatFit(limit - 1);
        const qint64 size = sizeOf(i);
        const qint64 count = m_blockLive[size_t(live[i])];
        const qint64 first = std::min(count, (limit - 1) / size);
        const qint64 after = std::max(std::min(size, limit - size), limit - count * size);
        qint64 rest = below[std::max(i + 2, firstBelow(i + 1, after))];
        if (i + 1 < n && sizeOf(i + 1) < after)
            rest = std::max(rest, takenFrom(i + 1, after, depth + 1));
        return first + rest;
    };
    for (size_t i = n; i-- > 1;)
        below[i] = std::max(takenFrom(i, sizeOf(i - 1), 0), below[i + 1]);
    for (size_t i = 0; i < n; ++i)
        bound[size_t(live[i])] = int(std::min<qint64>(below[i + 1], INT_MAX));
    return bound;
}

void CandidateIndex::remove(int pos)
{
    const qint64 b = m_bytes[pos];
    for (int i = pos + 1; i <= size(); i += i & -i) {
        m_tree[i] -= b;
        --m_counts[i];
    }
    --m_candidateCount;
    m_next[pos] = pos + 1;

    const int k = m_blockOf[pos];
    for (int i = k + 1; i <= blockCount(); i += i & -i)
        m_blockTree[i] -= b;
    if (--m_blockLive[k] == 0) {
        --m_liveBlocks;
        m_nextBlock[k] = k + 1;
        while (m_lastLiveBlock >= 0 && m_blockLive[m_lastLiveBlock] == 0)
            --m_lastLiveBlock;
    }
}

int CandidateIndex::takeRun(int pos, qint64 &room, int &begin)
{
    const int q = firstFit(pos, room);
    if (q >= size())
        return -1;
    const qint64 base = prefix(q);
    qint64 reached = 0;
    // Sizes never grow along the list, so the candidates that follow q one by
    // one while the total fits are exactly those a first-fit walk takes next.
    const int end = lastPrefixWithin(base + room, reached);
    room -= reached - base;
    begin = q;
    return end;
}

qint64 CandidateIndex::trial(int start, qint64 room)
{
    int pos = start;
    int begin = 0;
    while (pos < size()) {
        const int end = takeRun(pos, room, begin);
        if (end < 0)
            break;
        pos = end;
    }
    return room;
}

qint64 CandidateIndex::place(int start, qint64 room, std::vector<int> &placed)
{
    int pos = start;
    int begin = 0;
    while (pos < size()) {
        const int end = takeRun(pos, room, begin);
        if (end < 0)
            break;
        for (int x = nextCandidate(begin); x < end; x = nextCandidate(x + 1)) {
            placed.push_back(x);
            remove(x);
        }
        pos = end;
    }
    return room;
}

int CandidateIndex::nextDistinctTrial(int start, qint64 room)
{
    const qint64 b = m_bytes[start];
    const int next = nextCandidate(start + 1);
    if (next >= size() || m_bytes[next] != b)
        return next;
    // The candidates from start to the end of the block of size b: a trial
    // from any of them that has at least room / b of the block ahead (itself
    // included) takes room / b of them, has less than b left, and from there
    // walks on exactly like the trial from start.
    const qint64 perDisk = room / b;
    const int block = m_blockOf[start];
    if (m_blockLive[block] <= perDisk) // fewer in the whole block than one trial takes
        return next;
    const int blockEnd = m_blockStart[block + 1];
    if (blockEnd - start <= perDisk) // fewer of them ahead than one trial takes: none repeats another
        return next;
    const qint64 base = prefix(start);
    const qint64 inBlock = (prefix(blockEnd) - base) / b;
    const qint64 same = inBlock - perDisk + 1;
    if (same <= 1)
        return next;
    qint64 reached = 0;
    return lastPrefixWithin(base + same * b, reached);
}
