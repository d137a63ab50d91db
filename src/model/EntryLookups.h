// Looks up many names of one folder at once: the lookups go to the kernel
// in batches through an io_uring ring (statx), one system call per batch
// instead of one per name, and the kernel's helper threads run them beside
// the caller. Where a ring cannot be made (an old kernel, a sandbox that
// forbids io_uring), before a hundred or so names were asked for (a ring
// costs about as much to make) or for a small batch, each name is looked up
// on its own (fstatat). Either way links are not followed and the results are
// the same.
//
// One object per thread: a ring is used by the thread that made it.
#pragma once

#include <QtGlobal>

#include <memory>

struct EntryLookup {
    int error = 0;         // 0, or the errno of the lookup
    bool isFolder = false;
    qint64 size = 0;       // the length, for what is not a folder
    qint64 mtime = 0;      // the modification time, seconds
};

class EntryLookups {
public:
    // The most names one call of lookUp takes.
    static constexpr int kBatch = 256;

    // batched false: every name is looked up on its own (for tests, and to compare).
    explicit EntryLookups(bool batched = true);
    ~EntryLookups();
    EntryLookups(const EntryLookups &) = delete;
    EntryLookups &operator=(const EntryLookups &) = delete;

    // Looks up names[0 .. count) inside the open folder, count <= kBatch;
    // results[i] is names[i]'s.
    void lookUp(int folder, const char *const *names, int count, EntryLookup *results);

    // The last batch went through the ring.
    bool usedRing() const { return m_ring && !m_ringFailed; }

private:
    class Ring;
    bool ringReady();
    static void lookUpOne(int folder, const char *name, EntryLookup &result);

    bool m_batched;
    bool m_ringFailed = false;
    qint64 m_asked = 0; // names asked for so far
    std::unique_ptr<Ring> m_ring;
};
