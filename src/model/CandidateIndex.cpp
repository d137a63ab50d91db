#include "CandidateIndex.h"

#include "Elements.h"

#include <algorithm>
#include <atomic>
#include <bit>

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

    // About one bucket per element, at most 65,536.
    const qint64 largest = n > 0 ? std::max<qint64>(m_bytes.front(), 0) : 0;
    const int bucketBits = std::min(16, int(std::bit_width(unsigned(std::max(n, 1)))));
    while ((largest >> m_bucketShift) >= (qint64(1) << bucketBits))
        ++m_bucketShift;
    const int buckets = int(largest >> m_bucketShift) + 1;
    m_firstAtMost.resize(buckets + 1);
    int pos = 0;
    for (int v = buckets; v >= 0; --v) {
        const qint64 below = qint64(v) << m_bucketShift;
        while (pos < n && m_bytes[pos] >= below)
            ++pos;
        m_firstAtMost[v] = pos;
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
    // Path halving; relaxed atomics because lookups may share the links.
    int x = pos;
    for (;;) {
        std::atomic_ref<int> link(m_next[x]);
        const int next = link.load(std::memory_order_relaxed);
        if (next == x)
            return x;
        const int after = std::atomic_ref<int>(m_next[next]).load(std::memory_order_relaxed);
        link.store(after, std::memory_order_relaxed);
        x = after;
    }
}

int CandidateIndex::firstNotLarger(qint64 room) const
{
    const auto notLarger = [room](qint64 b) { return b > room; };
    if (room < 0)
        return int(std::partition_point(m_bytes.begin(), m_bytes.end(), notLarger) - m_bytes.begin());
    // Sizes below v << shift are at most room; sizes from (v + 1) << shift on are larger.
    const qint64 v = room >> m_bucketShift;
    if (v + 1 >= qint64(m_firstAtMost.size()))
        return 0;
    const auto begin = m_bytes.begin() + m_firstAtMost[size_t(v + 1)];
    const auto end = m_bytes.begin() + m_firstAtMost[size_t(v)];
    return int(std::partition_point(begin, end, notLarger) - m_bytes.begin());
}

int CandidateIndex::firstFit(int pos, qint64 room)
{
    return nextCandidate(std::max(pos, firstNotLarger(room)));
}

qint64 CandidateIndex::prefix(int pos) const
{
    qint64 sum = 0;
    for (int i = pos; i > 0; i -= i & -i)
        sum += m_tree[i];
    return sum;
}

qint64 CandidateIndex::bytesFrom(int pos) const
{
    return prefix(size()) - prefix(pos);
}

int CandidateIndex::lastPrefixWithin(qint64 limit, qint64 &sum) const
{
    int pos = 0;
    qint64 acc = 0;
    for (int step = m_topBit; step > 0; step >>= 1) {
        const int probe = pos + step;
        if (probe <= size() && acc + m_tree[probe] <= limit) {
            pos = probe;
            acc += m_tree[probe];
        }
    }
    sum = acc;
    return pos;
}

int CandidateIndex::countBelow(int pos) const
{
    int count = 0;
    for (int i = pos; i > 0; i -= i & -i)
        count += m_counts[i];
    return count;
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

qint64 CandidateIndex::smallestBytes()
{
    if (m_candidateCount == 0)
        return 0;
    return m_bytes[afterCandidates(0, m_candidateCount - 1)];
}

qint64 CandidateIndex::fillWithSmaller(qint64 room)
{
    int pos = 0;
    while (room > 0) {
        const int q = firstFit(pos, room);
        if (q >= size())
            break;
        room -= m_bytes[q];
        pos = nextCandidate(q + 1);
        // A following candidate that fits starts a run the tree takes at once.
        if (pos < size() && m_bytes[pos] <= room) {
            qint64 sum = 0;
            pos = endOfRun(pos, room, sum);
            room -= sum;
        }
    }
    return room;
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
    const int blockEnd = firstNotLarger(b - 1);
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
