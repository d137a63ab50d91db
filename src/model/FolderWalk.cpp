#include "FolderWalk.h"

#include "EntryLookups.h"
#include "FileNameCodec.h"
#include "FolderWalkVisitor.h"
#include "MeasureProgress.h"
#include "PseudoFileSystem.h"

#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

// Levels of a thread's branch that keep their descriptor open; deeper ones
// are closed on the way down and reopened through "..". Bounds the open
// descriptors at about threads * (kHeldLevels + 2).
constexpr size_t kHeldLevels = 16;
constexpr qint64 kPublishNanoseconds = 50'000'000;
// A walk starts on the calling thread alone; only one that is still going
// after this long starts its helper threads, so that measuring many small
// folders one at a time never waits for threads to start and end.
constexpr qint64 kHelpersAfterNanoseconds = 5'000'000;

qint64 monotonicNanoseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct FolderId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId &other) const { return dev == other.dev && ino == other.ino; }
};

struct FolderIdHash {
    size_t operator()(const FolderId &id) const
    {
        return std::hash<quint64>()(quint64(id.ino) * 0x9E3779B97F4A7C15ull ^ quint64(id.dev));
    }
};

// A folder of the walk, kept as long as a folder below it is: its path is
// built only when it is needed (progress, an unreadable folder).
struct Node {
    std::shared_ptr<const Node> parent;
    QByteArray name; // the measured path itself for the top node
    int index = 0;   // position among the parent's subfolders, as listed
};
using NodePtr = std::shared_ptr<const Node>;

QByteArray pathOf(const Node *node)
{
    std::vector<const Node *> chain;
    for (; node; node = node->parent.get())
        chain.push_back(node);
    QByteArray path = chain.back()->name;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        if (!path.endsWith('/'))
            path += '/';
        path += (*it)->name;
    }
    return path;
}

// The position of a folder in a single-threaded depth-first walk, as the
// subfolder indexes from the top down; compared lexicographically.
std::vector<int> orderOf(const Node *node)
{
    std::vector<int> order;
    for (; node && node->parent; node = node->parent.get())
        order.push_back(node->index);
    return {order.rbegin(), order.rend()};
}

// Everything about one measured path, shared by the threads that walk it.
struct Root {
    size_t index = 0; // among the measured paths
    QByteArray path;
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> files{0};
    std::mutex lock; // guards the members below
    std::unordered_set<FolderId, FolderIdHash> seen;
    std::vector<int> firstOrder;
    QByteArray firstUnreadable;
    int unreadableCount = 0;

    bool enter(const FolderId &id)
    {
        std::lock_guard<std::mutex> hold(lock);
        return seen.insert(id).second;
    }
    void unreadable(const Node *node)
    {
        std::vector<int> order = orderOf(node);
        std::lock_guard<std::mutex> hold(lock);
        if (unreadableCount++ == 0 || order < firstOrder) {
            firstOrder = std::move(order);
            firstUnreadable = pathOf(node);
        }
    }
};

// A subtree waiting for a thread: an open folder, or (fd -1) a measured path
// still to be opened.
struct Task {
    Root *root = nullptr;
    NodePtr node;
    int fd = -1;
    dev_t parentDev = 0;
};

class Engine;

// One thread's depth-first walk of the tasks it takes.
class Walker {
public:
    Walker(Engine &engine, MeasureProgress *progress, FolderWalkVisitor *visitor, bool batchedLookups)
        : m_engine(engine), m_progress(progress), m_visitor(visitor), m_lookups(batchedLookups)
    {
    }
    void run(Task task);

private:
    struct Frame {
        int fd = -1;
        NodePtr node;
        FolderId id{};
        std::vector<QByteArray> subfolders; // the tail is handed to other threads
        size_t next = 0;
    };

    bool enter(int fd, const NodePtr &node, dev_t parentDev, bool checkType);
    void readEntries(Frame &frame);
    void openChild(size_t level, size_t i);
    void leave();
    int reopenFromHeld(size_t level);
    void share();
    void addFile(const char *name, qint64 size, qint64 mtime);
    bool cancelled() const { return m_progress && m_progress->isCancelled(); }
    void publish(const Node *node);
    void flush();
    void closeAll();

    Engine &m_engine;
    MeasureProgress *m_progress;
    FolderWalkVisitor *m_visitor;
    Root *m_root = nullptr;
    std::vector<Frame> m_frames;
    std::vector<char> m_buffer = std::vector<char>(256 * 1024);
    EntryLookups m_lookups;
    std::vector<const char *> m_names;     // of one read of the folder, into m_buffer
    std::vector<bool> m_listedFolder;      // the listing calls the name of that index a folder
    const char *m_pending[EntryLookups::kBatch];
    EntryLookup m_results[EntryLookups::kBatch];
    qint64 m_bytes = 0;      // of m_root, not yet added
    qint64 m_files = 0;
    qint64 m_shownBytes = 0; // not yet given to the progress
    qint64 m_shownFiles = 0;
    qint64 m_lastPublish = 0;
};

class Engine {
public:
    // With a visitor, threads must be 1: the calls follow one depth-first walk.
    Engine(MeasureProgress *progress, int threads, FolderWalkVisitor *visitor, bool batchedLookups)
        : m_progress(progress), m_visitor(visitor), m_threads(threads), m_batchedLookups(batchedLookups)
    {
    }
    ~Engine()
    {
        for (const Task &task : m_queue)
            if (task.fd >= 0)
                close(task.fd);
    }

    void add(Task task)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_queue.push_back(std::move(task));
            ++m_outstanding;
            m_queued.store(int(m_queue.size()), std::memory_order_relaxed);
        }
        m_wake.notify_one();
    }

    // Another thread waits for work and little is queued.
    bool hungry() const
    {
        return m_idle.load(std::memory_order_relaxed) > 0
               && m_queued.load(std::memory_order_relaxed) < m_threads;
    }

    void work()
    {
        Walker walker(*this, m_progress, m_visitor, m_batchedLookups);
        Task task;
        while (take(task)) {
            walker.run(std::move(task));
            task = Task();
            std::lock_guard<std::mutex> hold(m_lock);
            if (--m_outstanding == 0)
                m_wake.notify_all();
        }
    }

    void run()
    {
        m_began = monotonicNanoseconds();
        work();
        for (const auto &helper : m_helpers)
            helper->wait();
    }

    // Called by the walk at every folder: starts the helper threads once
    // the walk has gone on long enough to be worth sharing.
    void pace()
    {
        if (m_helpersStarted || m_threads < 2 || monotonicNanoseconds() - m_began < kHelpersAfterNanoseconds)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_helpersStarted)
            return;
        m_helpersStarted = true;
        for (int i = 1; i < m_threads; ++i) {
            m_helpers.emplace_back(QThread::create([this] { work(); }));
            m_helpers.back()->start();
        }
    }

private:
    bool take(Task &task)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            if (!m_queue.empty() && !(m_progress && m_progress->isCancelled())) {
                task = std::move(m_queue.front());
                m_queue.pop_front();
                m_queued.store(int(m_queue.size()), std::memory_order_relaxed);
                return true;
            }
            if (m_outstanding == 0 || (m_progress && m_progress->isCancelled()))
                return false;
            m_idle.fetch_add(1, std::memory_order_relaxed);
            // Timed, so that a cancel from outside is seen without a notification.
            m_wake.wait_for(hold, std::chrono::milliseconds(20));
            m_idle.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    MeasureProgress *m_progress;
    FolderWalkVisitor *m_visitor;
    const int m_threads;
    const bool m_batchedLookups;
    std::mutex m_lock; // guards m_queue and m_outstanding
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    int m_outstanding = 0; // tasks queued or being walked
    std::atomic<int> m_queued{0};
    std::atomic<int> m_idle{0};
    qint64 m_began = 0;
    std::atomic<bool> m_helpersStarted{false};
    std::vector<std::unique_ptr<QThread>> m_helpers; // started by pace(), joined by run()
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

void Walker::run(Task task)
{
    m_root = task.root;
    if (m_visitor)
        m_visitor->beginPath(m_root->index);
    int fd = task.fd;
    if (fd < 0) {
        // The measured path is followed when it is a link.
        fd = open(m_root->path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                m_root->unreadable(task.node.get());
            return;
        }
    }
    if (enter(fd, task.node, task.parentDev, task.fd < 0)) {
        while (!m_frames.empty() && !cancelled()) {
            Frame &top = m_frames.back();
            if (top.next < top.subfolders.size()) {
                if (m_engine.hungry())
                    share();
                openChild(m_frames.size() - 1, m_frames.back().next++);
            } else {
                leave();
            }
        }
        closeAll();
    }
    m_root->bytes.fetch_add(m_bytes, std::memory_order_relaxed);
    m_root->files.fetch_add(m_files, std::memory_order_relaxed);
    m_bytes = m_files = 0;
    flush();
}

// Takes fd. True when the folder was read and its frame pushed; false when it
// is not to be walked (seen before, a pseudo file system) or cannot be.
bool Walker::enter(int fd, const NodePtr &node, dev_t parentDev, bool checkType)
{
    struct stat self;
    if (fstat(fd, &self) != 0) {
        m_root->unreadable(node.get());
        close(fd);
        return false;
    }
    // Only where a mount is crossed can the file-system type change.
    if ((checkType || self.st_dev != parentDev) && IsPseudoFileSystem(fd)) {
        close(fd);
        return false;
    }
    const FolderId id{self.st_dev, self.st_ino};
    if (!m_root->enter(id)) {
        close(fd);
        return false;
    }
    if (m_progress)
        publish(node.get());
    m_engine.pace();
    m_frames.push_back(Frame{fd, node, id, {}, 0});
    readEntries(m_frames.back());
    return true;
}

void Walker::readEntries(Frame &frame)
{
    bool complete = true;
    for (;;) {
        const ssize_t got = getdents64(frame.fd, m_buffer.data(), m_buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            // ENOENT: the folder was removed since it was opened, not an error.
            complete = errno == ENOENT;
            break;
        }
        // The names of this read, in order; those the listing does not call
        // folders are looked up, a batch at a time.
        m_names.clear();
        m_listedFolder.clear();
        for (ssize_t at = 0; at < got;) {
            const auto *record = reinterpret_cast<const dirent64 *>(m_buffer.data() + at);
            at += record->d_reclen;
            if (isDotOrDotDot(record->d_name))
                continue;
            m_names.push_back(record->d_name);
            m_listedFolder.push_back(record->d_type == DT_DIR);
        }
        for (size_t first = 0; first < m_names.size(); first += EntryLookups::kBatch) {
            if (cancelled())
                return;
            const size_t end = qMin(first + size_t(EntryLookups::kBatch), m_names.size());
            int pending = 0;
            for (size_t i = first; i < end; ++i)
                if (!m_listedFolder[i])
                    m_pending[pending++] = m_names[i];
            m_lookups.lookUp(frame.fd, m_pending, pending, m_results);
            const EntryLookup *result = m_results;
            for (size_t i = first; i < end; ++i) {
                const char *name = m_names[i];
                if (m_listedFolder[i]) {
                    frame.subfolders.emplace_back(name);
                    continue;
                }
                const EntryLookup &found = *result++;
                if (found.error != 0) {
                    if (found.error != ENOENT) // not removed meanwhile: a folder that cannot be searched
                        complete = false;
                } else if (found.isFolder) {
                    frame.subfolders.emplace_back(name);
                } else {
                    addFile(name, found.size, found.mtime);
                }
            }
        }
    }
    if (!complete)
        m_root->unreadable(frame.node.get());
}

void Walker::addFile(const char *name, qint64 size, qint64 mtime)
{
    if (m_visitor)
        m_visitor->timedFile(QByteArray(name), size, mtime);
    m_bytes += size;
    ++m_files;
    if (m_progress) {
        m_shownBytes += size;
        if (++m_shownFiles == 1024)
            flush();
    }
}

void Walker::flush()
{
    if (m_progress && m_shownFiles)
        m_progress->add(m_shownFiles, m_shownBytes);
    m_shownFiles = m_shownBytes = 0;
}

void Walker::publish(const Node *node)
{
    const qint64 now = monotonicNanoseconds();
    if (now - m_lastPublish < kPublishNanoseconds)
        return;
    m_lastPublish = now;
    flush();
    m_progress->setCurrentPath(DecodeFileName(pathOf(node)));
}

void Walker::openChild(size_t level, size_t i)
{
    Frame &frame = m_frames[level];
    const QByteArray &name = frame.subfolders[i];
    auto node = std::make_shared<const Node>(Node{frame.node, name, int(i)});
    const int fd = openat(frame.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st;
        // Replaced by a file or a link since the folder was read: count what is there now.
        if (error == ENOTDIR || error == ELOOP) {
            if (fstatat(frame.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                addFile(name.constData(), st.st_size, st.st_mtim.tv_sec);
        } else if (error != ENOENT) {
            m_root->unreadable(node.get());
            if (m_visitor) {
                m_visitor->beginFolder(name);
                m_visitor->endFolder();
            }
        }
        return;
    }
    if (m_visitor)
        m_visitor->beginFolder(name);
    const dev_t dev = frame.id.dev;
    const bool entered = enter(fd, node, dev, false);
    if (!entered && m_visitor)
        m_visitor->endFolder();
    if (entered && level >= kHeldLevels) {
        close(m_frames[level].fd);
        m_frames[level].fd = -1;
    }
}

// Closes the top folder; the one below gets its descriptor back if it gave it up.
void Walker::leave()
{
    Frame done = std::move(m_frames.back());
    m_frames.pop_back();
    if (m_visitor && !m_frames.empty()) // the measured path itself was not begun as a folder
        m_visitor->endFolder();
    if (!m_frames.empty() && m_frames.back().fd < 0) {
        Frame &parent = m_frames.back();
        int fd = done.fd >= 0 ? openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || !(FolderId{st.st_dev, st.st_ino} == parent.id))) {
            close(fd);
            fd = -1;
        }
        // Moved while the walk was below it: find it again by name.
        if (fd < 0)
            fd = reopenFromHeld(m_frames.size() - 1);
        parent.fd = fd;
        if (fd < 0) {
            // Its remaining subfolders cannot be reached any more.
            m_root->unreadable(parent.node.get());
            parent.subfolders.resize(parent.next);
        }
    }
    if (done.fd >= 0)
        close(done.fd);
}

// The folder at level, opened by name from the deepest level below it that
// holds a descriptor, each step checked against the folder first read there.
int Walker::reopenFromHeld(size_t level)
{
    size_t held = level;
    while (held > 0 && m_frames[held].fd < 0)
        --held;
    if (m_frames[held].fd < 0)
        return -1;
    int fd = m_frames[held].fd;
    for (size_t at = held + 1; at <= level; ++at) {
        const int next = openat(fd, m_frames[at].node->name.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd != m_frames[held].fd)
            close(fd);
        struct stat st;
        if (next >= 0 && (fstat(next, &st) != 0 || !(FolderId{st.st_dev, st.st_ino} == m_frames[at].id))) {
            close(next);
            return -1;
        }
        if (next < 0)
            return -1;
        fd = next;
    }
    return fd;
}

// Hands the back half of the lowest level's remaining subfolders to the
// other threads, each opened here so that it can be walked on its own.
void Walker::share()
{
    for (size_t level = 0; level < m_frames.size(); ++level) {
        Frame &frame = m_frames[level];
        if (frame.fd < 0)
            return;
        const size_t left = frame.subfolders.size() - frame.next;
        const bool top = level + 1 == m_frames.size();
        if (left == 0 || (top && left == 1))
            continue;
        const size_t give = top ? left / 2 : (left + 1) / 2;
        const size_t first = frame.subfolders.size() - give;
        for (size_t i = first; i < frame.subfolders.size(); ++i) {
            const QByteArray &name = frame.subfolders[i];
            auto node = std::make_shared<const Node>(Node{frame.node, name, int(i)});
            const int fd = openat(frame.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                m_engine.add(Task{m_root, std::move(node), fd, frame.id.dev});
                continue;
            }
            const int error = errno;
            struct stat st;
            if (error == ENOTDIR || error == ELOOP) {
                if (fstatat(frame.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                    addFile(name.constData(), st.st_size, st.st_mtim.tv_sec);
            } else if (error != ENOENT) {
                m_root->unreadable(node.get());
            }
        }
        frame.subfolders.resize(first);
        return;
    }
}

void Walker::closeAll()
{
    for (const Frame &frame : m_frames)
        if (frame.fd >= 0)
            close(frame.fd);
    m_frames.clear();
}

} // namespace

FolderWalk::FolderWalk(MeasureProgress *progress, int threads)
    : m_progress(progress), m_threads(threads > 0 ? threads : qMax(1, QThread::idealThreadCount()))
{
}

std::vector<FolderMeasure> FolderWalk::measure(const std::vector<QString> &folders)
{
    return run(folders, m_threads, nullptr);
}

std::vector<FolderMeasure> FolderWalk::measure(const std::vector<QString> &folders, FolderWalkVisitor &visitor)
{
    return run(folders, 1, &visitor);
}

std::vector<FolderMeasure> FolderWalk::run(const std::vector<QString> &folders, int threads, FolderWalkVisitor *visitor)
{
    std::vector<std::unique_ptr<Root>> roots;
    Engine engine(m_progress, threads, visitor, m_batchedLookups);
    for (const QString &folder : folders) {
        roots.push_back(std::make_unique<Root>());
        Root &root = *roots.back();
        root.index = roots.size() - 1;
        if (folder.isEmpty() || folder.contains(QChar(0))) {
            if (visitor)
                visitor->beginPath(root.index);
            continue;
        }
        root.path = EncodeFileName(folder);
        engine.add(Task{&root, std::make_shared<const Node>(Node{nullptr, root.path, 0}), -1, 0});
    }
    engine.run();
    if (m_progress && m_progress->isCancelled())
        return {};
    std::vector<FolderMeasure> results(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        results[i].bytes = roots[i]->bytes.load();
        results[i].files = roots[i]->files.load();
        results[i].unreadableCount = roots[i]->unreadableCount;
        if (roots[i]->unreadableCount)
            results[i].firstUnreadable = DecodeFileName(roots[i]->firstUnreadable);
    }
    return results;
}
