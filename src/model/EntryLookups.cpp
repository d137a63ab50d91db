#include "EntryLookups.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h> // AT_SYMLINK_NOFOLLOW

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {

// Fewer names than this are looked up one by one: a batch costs a wake-up
// of the kernel's helper thread, worth it only over several names.
constexpr int kMinBatch = 8;
// Making a ring costs about as much as a hundred single lookups: it is made
// once this many names were asked for, so that a small walk never pays it.
constexpr qint64 kRingAfter = 128;
constexpr unsigned kStatxMask = STATX_TYPE | STATX_SIZE | STATX_MTIME;
// Calls of a batch that may fail (other than by a signal) before the ring is
// given up and the rest looked up one by one.
constexpr int kMaxFailures = 100;

template <typename T>
T *at(void *base, __u32 offset)
{
    return reinterpret_cast<T *>(static_cast<char *>(base) + offset);
}

} // namespace

// The ring: a submission queue of statx requests and the queue of their
// completions, shared with the kernel through mapped memory; the buffers the
// kernel fills are kept here. Used by one thread.
class EntryLookups::Ring {
public:
    ~Ring()
    {
        if (m_sqes)
            munmap(m_sqes, m_sqesBytes);
        if (m_cq && m_cq != m_sq)
            munmap(m_cq, m_cqBytes);
        if (m_sq)
            munmap(m_sq, m_sqBytes);
        if (m_fd >= 0)
            close(m_fd);
        // A request the kernel may still complete writes into m_statx: never
        // freed then (only after a failure of the ring itself).
        if (m_inFlight > 0)
            (void)m_statx.release();
    }

    bool setUp()
    {
        io_uring_params params{};
        m_fd = int(syscall(__NR_io_uring_setup, unsigned(kBatch), &params));
        if (m_fd < 0) // the kernel makes it close-on-exec
            return false;
        m_sqBytes = params.sq_off.array + params.sq_entries * sizeof(__u32);
        m_cqBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        const bool single = params.features & IORING_FEAT_SINGLE_MMAP;
        if (single)
            m_sqBytes = m_cqBytes = qMax(m_sqBytes, m_cqBytes);
        m_sq = map(m_sqBytes, IORING_OFF_SQ_RING);
        m_cq = single ? m_sq : map(m_cqBytes, IORING_OFF_CQ_RING);
        m_sqesBytes = params.sq_entries * sizeof(io_uring_sqe);
        m_sqes = static_cast<io_uring_sqe *>(map(m_sqesBytes, IORING_OFF_SQES));
        if (!m_sq || !m_cq || !m_sqes || params.sq_entries < unsigned(kBatch))
            return false;
        m_sqTail = at<__u32>(m_sq, params.sq_off.tail);
        m_sqMask = *at<__u32>(m_sq, params.sq_off.ring_mask);
        m_sqArray = at<__u32>(m_sq, params.sq_off.array);
        m_cqHead = at<__u32>(m_cq, params.cq_off.head);
        m_cqTail = at<__u32>(m_cq, params.cq_off.tail);
        m_cqMask = *at<__u32>(m_cq, params.cq_off.ring_mask);
        m_cqes = at<io_uring_cqe>(m_cq, params.cq_off.cqes);
        m_statx.reset(new struct statx[kBatch]);
        return true;
    }

    // False when the ring failed; done[i] then tells which results are set.
    bool lookUp(int folder, const char *const *names, int count, EntryLookup *results, bool *done)
    {
        __u32 tail = load(m_sqTail, __ATOMIC_RELAXED);
        for (int i = 0; i < count; ++i) {
            const __u32 slot = tail & m_sqMask;
            io_uring_sqe &sqe = m_sqes[slot];
            std::memset(&sqe, 0, sizeof sqe);
            sqe.opcode = IORING_OP_STATX;
            sqe.fd = folder;
            sqe.addr = reinterpret_cast<quint64>(names[i]); // copied by the kernel when submitted
            sqe.len = kStatxMask;
            sqe.statx_flags = AT_SYMLINK_NOFOLLOW;
            sqe.off = reinterpret_cast<quint64>(&m_statx[size_t(i)]);
            sqe.user_data = quint64(i);
            m_sqArray[slot] = slot;
            ++tail;
            done[i] = false;
        }
        store(m_sqTail, tail);
        int toSubmit = count;
        int completed = 0;
        int failures = 0;
        while (completed < count) {
            // Submits what is left and waits for at least one completion.
            const long entered = syscall(__NR_io_uring_enter, m_fd, unsigned(toSubmit), 1u,
                                         IORING_ENTER_GETEVENTS, nullptr, 0);
            if (entered >= 0) {
                toSubmit -= int(entered);
                m_inFlight += int(entered);
            } else if (errno != EINTR && ++failures > kMaxFailures) {
                break;
            }
            completed += reap(results, done);
        }
        return completed == count;
    }

private:
    void *map(size_t bytes, __u64 offset)
    {
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, m_fd, off_t(offset));
        return p == MAP_FAILED ? nullptr : p;
    }
    static __u32 load(const __u32 *p, int order) { return __atomic_load_n(p, order); }
    static void store(__u32 *p, __u32 value) { __atomic_store_n(p, value, __ATOMIC_RELEASE); }

    int reap(EntryLookup *results, bool *done)
    {
        __u32 head = load(m_cqHead, __ATOMIC_RELAXED);
        const __u32 tail = load(m_cqTail, __ATOMIC_ACQUIRE);
        int reaped = 0;
        for (; head != tail; ++head, ++reaped) {
            const io_uring_cqe &cqe = m_cqes[head & m_cqMask];
            const size_t i = size_t(cqe.user_data);
            const struct statx &st = m_statx[i];
            EntryLookup &result = results[i];
            if (cqe.res < 0) {
                result = EntryLookup{-cqe.res, false, 0};
            } else if ((st.stx_mask & kStatxMask) != kStatxMask) {
                result = EntryLookup{ENODATA, false, 0}; // looked up again on its own
            } else {
                const bool folder = S_ISDIR(st.stx_mode);
                result = EntryLookup{0, folder, folder ? 0 : qint64(st.stx_size), qint64(st.stx_mtime.tv_sec)};
            }
            done[i] = true;
        }
        store(m_cqHead, head);
        m_inFlight -= reaped;
        return reaped;
    }

    int m_fd = -1;
    void *m_sq = nullptr;
    void *m_cq = nullptr;
    io_uring_sqe *m_sqes = nullptr;
    size_t m_sqBytes = 0;
    size_t m_cqBytes = 0;
    size_t m_sqesBytes = 0;
    __u32 *m_sqTail = nullptr;
    __u32 m_sqMask = 0;
    __u32 *m_sqArray = nullptr;
    __u32 *m_cqHead = nullptr;
    __u32 *m_cqTail = nullptr;
    __u32 m_cqMask = 0;
    io_uring_cqe *m_cqes = nullptr;
    std::unique_ptr<struct statx[]> m_statx;
    int m_inFlight = 0;
};

EntryLookups::EntryLookups(bool batched)
    : m_batched(batched)
{
}

EntryLookups::~EntryLookups() = default;

bool EntryLookups::ringReady()
{
    if (!m_batched || m_ringFailed)
        return false;
    if (m_ring)
        return true;
    auto ring = std::make_unique<Ring>();
    if (!ring->setUp()) {
        m_ringFailed = true;
        return false;
    }
    m_ring = std::move(ring);
    return true;
}

void EntryLookups::lookUpOne(int folder, const char *name, EntryLookup &result)
{
    struct stat st;
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        result = EntryLookup{errno, false, 0};
        return;
    }
    const bool isFolder = S_ISDIR(st.st_mode);
    result = EntryLookup{0, isFolder, isFolder ? 0 : qint64(st.st_size), qint64(st.st_mtim.tv_sec)};
}

void EntryLookups::lookUp(int folder, const char *const *names, int count, EntryLookup *results)
{
    bool done[kBatch];
    m_asked += count;
    if (count >= kMinBatch && m_asked >= kRingAfter && ringReady()) {
        if (!m_ring->lookUp(folder, names, count, results, done))
            m_ringFailed = true; // the ring is kept (its buffer may still be written) but not used again
    } else {
        std::fill(done, done + count, false);
    }
    for (int i = 0; i < count; ++i)
        if (!done[i] || results[i].error == ENODATA)
            lookUpOne(folder, names[i], results[i]);
}
