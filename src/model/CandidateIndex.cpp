#include "CandidateIndex.h"

#include "Elements.h"

#include <algorithm>
#include <bit>

CandidateIndex::CandidateIndex(std::vector<qint64> bytes, const std::vector<bool> &isCandidate)
    : m_bytes(std::move(bytes))
{
    const int n = size();
    m_tree.assign(n + 1, 0);
    m_next.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        m_next[i] = isCandidate[i] ? i : i + 1;
        if (isCandidate[i])
            m_tree[i + 1] = m_bytes[i];
    }
    m_next[n] = n;
    // Linear-time Fenwick build: push every node's sum up to its parent.
    for (int i = 1; i <= n; ++i) {
        const int parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    m_topBit = n > 0 ? int(std::bit_floor(unsigned(n))) : 0;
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
    int x = pos;
    while (m_next[x] != x) {
        m_next[x] = m_next[m_next[x]];
        x = m_next[x];
    }
    return x;
}

int CandidateIndex::firstNotLarger(qint64 room) const
{
    const auto it = std::partition_point(m_bytes.begin(), m_bytes.end(),
                                         [room](qint64 b) { return b > room; });
    return int(it - m_bytes.begin());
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

void CandidateIndex::remove(int pos)
{
    const qint64 b = m_bytes[pos];
    for (int i = pos + 1; i <= size(); i += i & -i)
        m_tree[i] -= b;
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
    const qint64 base = prefix(start);
    const qint64 inBlock = (prefix(firstNotLarger(b - 1)) - base) / b;
    const qint64 same = inBlock - perDisk + 1;
    if (same <= 1)
        return next;
    qint64 reached = 0;
    return lastPrefixWithin(base + same * b, reached);
}
