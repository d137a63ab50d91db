#include "CompletionSearch.h"

#include "CandidateIndex.h"

#include <algorithm>
#include <climits>

CompletionSearch::CompletionSearch(CandidateIndex &index, int chunkPositions, int helpers)
    : m_index(index), m_chunk(std::max(1, chunkPositions))
{
    if (helpers < 0)
        helpers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 7);
    m_helperCount = helpers;
}

CompletionSearch::~CompletionSearch()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_helpers)
        t.join();
}

CompletionSearch::Best CompletionSearch::find(int from, qint64 room)
{
    const int size = m_index.size();
    m_room = room;
    const int first = m_index.firstFit(from, room);
    if (first >= size)
        return {-1, room};
    m_most = m_index.mostThatFit(room);
    m_smallest = m_index.smallestBytes();
    // Walks are counted when the sizes share a remainder modulo a number
    // large enough to tell counts apart (sizes on a disc: 2,048) and there
    // are few distinct sizes, so that bounding the rest of a walk costs
    // little; the modulus must keep count * remainder within 64 bits.
    const CandidateIndex::SharedRemainder shared = m_index.sharedRemainder();
    m_counts.reset();
    if (shared.modulus >= kCountedModulus && shared.modulus < (qint64(1) << 31)
        && m_index.liveBlockCount() <= kCountedBlocks) {
        m_counts.emplace(shared.modulus, shared.remainder, room);
        m_takenBelow = m_index.takenBelowBlocks();
    }
    if (m_helperCount == 0)
        return scan(first, size, room).best;

    // Most searches end within their first chunk; only longer ones wake the
    // helpers. Counting walks skips most starts, so then the first chunk is
    // many chunks long: waking helpers would cost more than it shares.
    const qint64 headEnd = std::min<qint64>(size, qint64(first) + qint64(m_chunk) * (m_counts ? 64 : 1));
    const Scan head = scan(first, int(headEnd), room);
    if (head.stop || headEnd >= size)
        return head.best;

    m_best = head.best.start >= 0 ? head.best : Best{-1, room};
    m_bestLeft.store(m_best.left, std::memory_order_relaxed);
    m_begin = int(headEnd);
    m_end = size;
    m_nextChunk.store(0, std::memory_order_relaxed);
    m_stopChunk.store(INT_MAX, std::memory_order_relaxed);
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_closed = false;
        while (int(m_helpers.size()) < m_helperCount)
            m_helpers.emplace_back([this] { helperLoop(); });
    }
    m_wake.notify_all();
    runChunks();
    std::unique_lock lock(m_mutex);
    // Helpers that have not started by now stay out of this search.
    m_closed = true;
    m_idle.wait(lock, [this] { return m_working == 0; });
    return m_best;
}

void CompletionSearch::runChunks()
{
    for (;;) {
        const int c = m_nextChunk.fetch_add(1, std::memory_order_relaxed);
        const qint64 lo = m_begin + qint64(c) * m_chunk;
        if (lo >= m_end || c > m_stopChunk.load(std::memory_order_relaxed))
            return;
        const int hi = int(std::min<qint64>(m_end, lo + m_chunk));
        // Ties with the best so far are recorded too: it may lie in a later chunk.
        const qint64 below = std::min(m_room, m_bestLeft.load(std::memory_order_relaxed) + 1);
        const Scan s = scan(int(lo), hi, below);
        if (s.best.start >= 0) {
            std::lock_guard lock(m_mutex);
            if (m_best.start < 0 || s.best.left < m_best.left
                || (s.best.left == m_best.left && s.best.start < m_best.start)) {
                m_best = s.best;
                m_bestLeft.store(m_best.left, std::memory_order_relaxed);
            }
        }
        if (s.stop) {
            int seen = m_stopChunk.load(std::memory_order_relaxed);
            while (c < seen && !m_stopChunk.compare_exchange_weak(seen, c, std::memory_order_relaxed)) {
            }
        }
    }
}

void CompletionSearch::helperLoop()
{
    quint64 seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit)
                return;
            seen = m_generation;
            if (m_closed)
                continue;
            ++m_working;
        }
        runChunks();
        std::lock_guard lock(m_mutex);
        if (--m_working == 0)
            m_idle.notify_all();
    }
}

int CompletionSearch::firstStartTaking(int from, int to, qint64 count)
{
    // The run's count never falls from one start to the next while the run
    // ends before the list does (later runs end there too): gallop, then halve.
    const int size = m_index.size();
    const auto takes = [&](int q) {
        qint64 sum = 0;
        const int end = m_index.endOfRun(q, m_room, sum);
        return end >= size || m_index.candidatesBetween(q, end) >= count;
    };
    int lo = m_index.nextCandidate(from);
    if (lo >= to || takes(lo))
        return std::min(lo, to);
    // lo takes fewer; the answer lies after lo and before hi, or is the first
    // candidate from hi on.
    int hi = to;
    for (qint64 step = 1;; step *= 2) {
        const qint64 probe = qint64(lo) + step;
        if (probe >= to)
            break;
        const int q = m_index.nextCandidate(int(probe));
        if (q >= to)
            break;
        if (takes(q)) {
            hi = q;
            break;
        }
        lo = q;
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const int q = m_index.nextCandidate(mid);
        if (q >= hi)
            hi = mid;
        else if (takes(q))
            hi = q;
        else
            lo = q;
    }
    return hi >= to ? to : std::min(to, m_index.nextCandidate(hi));
}

CompletionSearch::Scan CompletionSearch::scan(int from, int to, qint64 below)
{
    const int size = m_index.size();
    Scan out;
    out.best = {-1, below};
    int m = m_index.nextCandidate(from);
    // The window of the walk's run, [m, runEnd), and that of the largest
    // candidates any walk from m could take, [m, mostEnd).
    qint64 run = 0;
    int runEnd = 0;
    qint64 most = 0;
    int mostEnd = 0;
    // With a shared remainder: the run's count, and the first count from
    // nextCountFrom on whose walks may leave less than nextCountBelow (-1:
    // none may).
    const bool byCount = m_counts.has_value();
    qint64 runCount = 0;
    qint64 nextCount = 0;
    qint64 nextCountFrom = 0;
    qint64 nextCountBelow = -1;
    const auto startAt = [&](int pos) {
        runEnd = m_index.endOfRun(pos, m_room, run);
        if (byCount)
            runCount = m_index.candidatesBetween(pos, runEnd);
        mostEnd = m_index.afterCandidates(pos, m_most);
        most = m_index.prefix(mostEnd) - m_index.prefix(pos);
    };
    if (m < to)
        startAt(m);
    while (m < to) {
        // Later starts only take smaller candidates: this bound never falls.
        if (m_room - most >= out.best.left) {
            out.stop = true;
            break;
        }
        // A walk takes the run and then at most `rest` more, fewer for later
        // starts. When no count in that span may leave less than the best,
        // neither may any start before the first whose run takes nextCount -
        // rest (or runs to the end of the list, where counts fall again).
        if (byCount && runEnd < size && out.best.left <= kCountedBelow) {
            const int rest = m_takenBelow[size_t(m_index.blockOf(runEnd))];
            if (nextCountBelow != out.best.left || runCount < nextCountFrom
                || (nextCount >= 0 && runCount > nextCount)) {
                nextCount = m_counts->nextCountBelow(runCount, out.best.left);
                nextCountFrom = runCount;
                nextCountBelow = out.best.left;
            }
            if (nextCount < 0) {
                out.stop = true; // no walk of any start may
                break;
            }
            if (nextCount > runCount + rest) {
                m = firstStartTaking(m + 1, to, nextCount - rest);
                if (m < to)
                    startAt(m);
                continue;
            }
        }
        const qint64 r = m_room - run;
        const qint64 left = runEnd >= size || r < m_smallest ? r : m_index.fillWithSmaller(r);
        if (left < out.best.left) {
            out.best = {m, left};
            if (left == 0) {
                out.stop = true;
                break;
            }
        }
        const qint64 bytes = m_index.bytesAt(m);
        const int next = m_index.nextCandidate(m + 1);
        if (next < size && m_index.bytesAt(next) == bytes) {
            const int distinct = m_index.nextDistinctTrial(m, m_room);
            // No start skipped: the windows slide on to next as below, which
            // costs far less than laying them out again.
            if (distinct != next) {
                m = distinct;
                if (m < to)
                    startAt(m);
                continue;
            }
        }
        run -= bytes;
        most -= bytes;
        if (byCount)
            --runCount;
        m = next;
        if (m >= to)
            break;
        while (runEnd < size && run + m_index.bytesAt(runEnd) <= m_room) {
            run += m_index.bytesAt(runEnd);
            runEnd = m_index.nextCandidate(runEnd + 1);
            if (byCount)
                ++runCount;
        }
        if (mostEnd < size) {
            most += m_index.bytesAt(mostEnd);
            mostEnd = m_index.nextCandidate(mostEnd + 1);
        }
    }
    return out;
}
