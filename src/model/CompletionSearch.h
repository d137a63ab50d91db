// The standard collating method's search for one disk: of all first-fit walks
// that could complete the disk's room, starting at each later candidate, the
// earliest start of those that leave the least room.
//
// A walk from start m takes the candidates from m on one after the other
// while they fit (the run), and then, with the room r that is left, which is
// smaller than every candidate before it, walks the candidates of at most r
// bytes: the rest depends on r alone. So the runs of consecutive starts are
// kept as a sliding window and only the rest is looked up. Most walks are
// never made: a walk takes at most mostThatFit(room) candidates, the largest
// of which are the ones that follow its start, which bounds what any later
// start can leave; a walk that leaves nothing cannot be beaten; equal sizes
// repeat the first one's walk; and when every size leaves the same remainder
// modulo some number (sizes on a disc are whole sectors plus the same record
// bytes), what a walk can leave depends on how many candidates it takes: the
// run's count grows from start to start, so the search jumps to the first
// start whose count may leave less than the best. Long searches are shared
// with helper threads, in chunks taken in list order, so the result is
// exactly the serial one.
#pragma once

#include "RemainderCounts.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CandidateIndex;

class CompletionSearch {
public:
    struct Best {
        int start = -1; // -1: no walk leaves less than the room
        qint64 left = 0;
    };

    // chunkPositions: list positions one thread scans at a time; helpers:
    // threads beside the caller's (-1: one per further core).
    explicit CompletionSearch(CandidateIndex &index, int chunkPositions = 4096, int helpers = -1);
    ~CompletionSearch();
    CompletionSearch(const CompletionSearch &) = delete;
    CompletionSearch &operator=(const CompletionSearch &) = delete;

    // The best walk for room among the starts at or after from. The index
    // must not change during the call.
    Best find(int from, qint64 room);

private:
    struct Scan {
        Best best;
        bool stop = false; // no start after the scanned ones can win
    };
    // Scans the starts in [from, to); records only walks leaving less than below.
    Scan scan(int from, int to, qint64 below);
    // The first candidate start in [from, to) whose run takes at least count
    // candidates; to when none does.
    int firstStartTaking(int from, int to, qint64 count);
    void runChunks();
    void helperLoop();

    CandidateIndex &m_index;
    const int m_chunk;
    int m_helperCount = 0;

    // The search under way.
    qint64 m_room = 0;
    int m_most = 0;
    qint64 m_smallest = 0;
    int m_begin = 0;
    int m_end = 0;
    // With a shared remainder of the sizes: what walks of each count can
    // leave, and how many candidates the rest of a walk takes at most, by the
    // block of the first candidate its run leaves out.
    std::optional<RemainderCounts> m_counts;
    std::vector<int> m_takenBelow;
    // Counts are looked at only once the best leaves this little: above it
    // most counts may leave less, and finding the next costs more.
    static constexpr qint64 kCountedBelow = 512;
    static constexpr qint64 kCountedModulus = 64;
    static constexpr int kCountedBlocks = 4096;
    std::atomic<int> m_nextChunk{0};
    std::atomic<int> m_stopChunk{0};
    std::atomic<qint64> m_bestLeft{0};
    Best m_best; // guarded by m_mutex

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::thread> m_helpers;
    quint64 m_generation = 0;
    int m_working = 0;
    bool m_closed = true;
    bool m_quit = false;
};
