/*
 * Decides for each item of a list whether all, none or some of it must go to a new disc, and
 * gathers the news to show. The items are flattened first, then the held records are loaded, and
 * single files and walked folders pass through Comparer::consider. It decides a file at once or,
 * by content, may put it in pending until the digests are there. Both ways end in decide, which
 * updates the item's counts and the news. Only then can the gone paths be found, since they depend
 * on the marks set on the held records along the way.
 */
#include "ArchiveComparison.h"

#include "Catalog.h"
#include "DiskLayout.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileDigests.h"
#include "FileNameCodec.h"
#include "FolderWalk.h"
#include "FolderWalkVisitor.h"
#include "HeldFiles.h"

#include <algorithm>
#include <unordered_set>

#include <sys/stat.h>

namespace {

// The tally of one list item. The verdict rests on unchanged and collated together: 2 unchanged
// files and 1 collated one make a partial folder, while 0 unchanged means the whole item. An empty
// path in collated stands for the item itself.
struct Item {
    int element = 0;
    int item = 0;
    QByteArray base;        // the item's path, encoded
    bool folder = false;
    bool found = false;
    bool unreadable = false;
    qint64 unchanged = 0;   // files of it held as they are
    std::vector<QByteArray> collated; // relative paths of its new and changed files
};

// A file to be read before it is decided.
struct Pending {
    // An index into the items, as is the one given to consider and decide.
    size_t item;
    QByteArray relative;
    QByteArray full;
    qint64 size;
    qint64 mtime;
    int held; // the first record of its path, or -1
};

QString decoded(QByteArrayView bytes)
{
    return DecodeFileName(bytes.data(), bytes.size());
}

QByteArrayView viewOf(std::string_view s)
{
    return QByteArrayView(s.data(), qsizetype(s.size()));
}

// Receives the folder walk and rebuilds each file's path relative to its item from the begin and
// end calls, which must therefore nest. It holds references to the records, items and news, so
// these must outlive it.
class Comparer : public FolderWalkVisitor {
public:
    Comparer(HeldFiles &held, std::vector<Item> &items, ArchiveCompare by, ArchiveNews &news)
        : m_held(held), m_items(items), m_by(by), m_news(news)
    {
    }

    // Must be filled in the order in which the folders are handed to the walk, as beginPath looks
    // the item up by that position.
    std::vector<size_t> folderItems; // the items walked, by walk index
    std::vector<Pending> pending;    // by content: files to read

    void beginPath(size_t index) override
    {
        m_item = folderItems[index];
        m_relative.clear();
        m_starts.clear();
    }
    void beginFolder(const QByteArray &name) override
    {
        // The length before the "/" is kept, so endFolder drops the separator too: with "a" open,
        // entering "b" stores 1 and gives "a/b", and leaving cuts back to "a".
        m_starts.push_back(m_relative.size());
        if (!m_relative.isEmpty())
            m_relative += '/';
        m_relative += name;
    }
    void endFolder() override
    {
        // An end without an open folder is ignored, as back() on an empty vector is undefined.
        if (m_starts.empty())
            return;
        m_relative.truncate(m_starts.back());
        m_starts.pop_back();
    }
    // No time is known here, so 0 is passed; where time decides, it equals only a record whose own
    // time is 0.
    void file(const QByteArray &name, qint64 size) override { timedFile(name, size, 0); }
    void timedFile(const QByteArray &name, qint64 size, qint64 mtime) override
    {
        const QByteArray relative = m_relative.isEmpty() ? name : m_relative + '/' + name;
        consider(m_item, relative, size, mtime);
    }

    // One file of an item (relative empty: the item itself).
    void consider(size_t index, const QByteArray &relative, qint64 size, qint64 mtime)
    {
        Item &item = m_items[index];
        const QByteArray full = relative.isEmpty() ? item.base : item.base + '/' + relative;
        const int first = m_held.find(full);
        // Every record of the path is marked, whatever the verdict will be, so a changed file is
        // not listed as gone as well.
        for (int r = first; r >= 0; r = m_held.record(r).next)
            m_held.record(r).seen = true;
        // Reading is put off until the walk is over, when the files can be hashed in parallel. A
        // file no MD5 could match is decided now without being read.
        if (m_by == ArchiveCompare::Content && mayBeHeld(first, size)) {
            pending.push_back({index, relative, full, size, mtime, first});
            return;
        }
        // No digest is at hand here, so by content only a record without an MD5 can still match,
        // by size and time.
        decide(index, relative, full, size, heldAsIs(first, size, mtime, nullptr) ? Held : first >= 0 ? Changed : New);
    }

    // After reading: digest empty when the file could not be read as one.
    void decideRead(const Pending &p, const QByteArray &digest)
    {
        // An unreadable file passes no digest and can then be held only through a record without
        // an MD5.
        if (heldAsIs(p.held, p.size, p.mtime, digest.isEmpty() ? nullptr : &digest)) {
            decide(p.item, p.relative, p.full, p.size, Held);
            return;
        }
        // A known path with other content is Changed and not looked for elsewhere. With no digest
        // there is nothing to look for, so an unknown path is New.
        if (p.held >= 0 || digest.isEmpty()) {
            decide(p.item, p.relative, p.full, p.size, p.held >= 0 ? Changed : New);
            return;
        }
        const int elsewhere = m_held.findContent(digest);
        // The size seen in the walk must agree as well as the digest read later.
        if (elsewhere < 0 || m_held.record(elsewhere).size != p.size) {
            decide(p.item, p.relative, p.full, p.size, New);
            return;
        }
        HeldFiles::Record &from = m_held.record(elsewhere);
        // Keeps the old path out of the gone list, since its content now has a new place in the
        // moved list.
        from.movedAway = true;
        m_news.moved.append({decoded(viewOf(from.original)), decoded(p.full), m_held.discs()[size_t(from.disc)]});
        decide(p.item, p.relative, p.full, p.size, Moved);
    }

private:
    enum Verdict { Held, Moved, Changed, New };

    // By content, a file is read when a disc may hold its content: at its
    // path with an MD5 of that size, or anywhere with one.
    bool mayBeHeld(int first, qint64 size) const
    {
        // An unknown path can only be a moved file, so one recorded content of this size anywhere
        // is reason enough to read it.
        if (first < 0)
            return m_held.hasContentOfSize(size);
        for (int r = first; r >= 0; r = m_held.records()[size_t(r)].next) {
            const HeldFiles::Record &record = m_held.records()[size_t(r)];
            if (record.hasMd5 && record.size == size)
                return true;
        }
        return false;
    }

    // A record of the path holds the file as it is: the same content (when
    // read and the record has an MD5), else the same size and time.
    bool heldAsIs(int first, qint64 size, qint64 mtime, const QByteArray *digest) const
    {
        // One path can have several records, linked by next until -1; one that fits is enough. A
        // file put back to an earlier state thus counts as held.
        for (int r = first; r >= 0; r = m_held.records()[size_t(r)].next) {
            const HeldFiles::Record &record = m_held.records()[size_t(r)];
            if (record.size != size)
                continue;
            // A record with an MD5 is never matched by time in this mode: the same size and time
            // with another digest, or with none, is not held.
            if (m_by == ArchiveCompare::Content && record.hasMd5) {
                if (digest && QByteArrayView(record.md5.data(), 16) == QByteArrayView(*digest))
                    return true;
            } else if (record.mtime == mtime) {
                return true;
            }
        }
        return false;
    }

    // Books one verdict; to be called once per file, or the counts go wrong. Held and Moved both
    // raise the item's unchanged count, but only Held enters the unchanged totals, as a moved file
    // already has its own entry in the news.
    void decide(size_t index, const QByteArray &relative, const QByteArray &full, qint64 size, Verdict verdict)
    {
        Item &item = m_items[index];
        if (verdict == Held || verdict == Moved) {
            ++item.unchanged;
            if (verdict == Held) {
                ++m_news.unchangedFiles;
                m_news.unchangedBytes += size;
            }
            return;
        }
        item.collated.push_back(relative);
        if (verdict == Changed) {
            m_news.changed.append(decoded(full));
        } else {
            ++m_news.newFiles;
            m_news.newBytes += size;
        }
    }

    HeldFiles &m_held;
    std::vector<Item> &m_items;
    ArchiveCompare m_by;
    ArchiveNews &m_news;
    size_t m_item = 0;
    QByteArray m_relative;
    std::vector<qsizetype> m_starts; // where each open folder's name begins in m_relative
};

// The catalogued paths below the items (or an item itself) that no file
// found now answers, and whose content was not found elsewhere.
QStringList gonePaths(const HeldFiles &held, const std::vector<Item> &items)
{
    // These views point into the items' base arrays, which must stay unaltered while the set is in
    // use.
    std::unordered_set<std::string_view> bases;
    // In a folder not read in full, a path not seen may still exist, so such an item does not make
    // paths gone.
    for (const Item &item : items)
        if (!item.unreadable)
            bases.insert(std::string_view(item.base.constData(), size_t(item.base.size())));
    QStringList gone;
    for (const auto &[path, first] : held.paths()) {
        bool answered = false;
        for (int r = first; r >= 0 && !answered; r = held.records()[size_t(r)].next)
            answered = held.records()[size_t(r)].seen || held.records()[size_t(r)].movedAway;
        if (answered)
            continue;
        bool below = bases.count(path) > 0;
        // Tries each parent, cutting at a "/": "/a/b/c" tests "/a/b", then "/a", so "/a/b" does
        // not cover "/a/bc". The test cut > 0 keeps cut - 1 from wrapping round, which would start
        // the search from the end again.
        for (size_t cut = path.rfind('/'); !below && cut != std::string_view::npos && cut > 0; cut = path.rfind('/', cut - 1))
            below = bases.count(path.substr(0, cut)) > 0;
        if (below)
            gone.append(decoded(viewOf(path)));
    }
    return gone;
}

} // namespace

// Runs the steps in a fixed order: load, walk, read, gone paths, verdicts. A cancelled run returns
// early with no verdicts and news that may be partly filled, so callers must look at cancelled
// first.
ArchiveComparisonResult ArchiveComparison::compare(const Catalog &catalog, const TElements &list, ArchiveCompare by,
                                                   MeasureProgress *progress)
{
    ArchiveComparisonResult result;
    result.news.byContent = by == ArchiveCompare::Content;
    std::vector<Item> items;
    QStringList paths;
    for (int e = 0; e < list.Count(); ++e) {
        const TElement *element = list.GetElement(e);
        for (int i = 0; i < element->ItemCount(); ++i) {
            const TItem &source = element->Items[size_t(i)];
            Item item;
            item.element = e;
            item.item = i;
            item.base = EncodeFileName(source.Path);
            item.found = source.Attributes != 0;
            item.folder = (source.Attributes & faDirectory) != 0;
            items.push_back(std::move(item));
            if (source.Attributes != 0)
                paths.append(source.Path);
        }
    }

    // By content a file may come from anywhere the catalog knows.
    HeldFiles held;
    // By path, records outside the folder common to the found items cannot match, so they are not
    // asked for.
    held.load(catalog, by == ArchiveCompare::Content ? QString() : DiskLayout::commonFolder(paths));

    Comparer comparer(held, items, by, result.news);
    std::vector<QString> folders;
    for (size_t k = 0; k < items.size(); ++k) {
        const Item &item = items[k];
        if (!item.found)
            continue;
        if (item.folder) {
            comparer.folderItems.push_back(k);
            folders.push_back(list.GetElement(item.element)->Items[size_t(item.item)].Path);
            continue;
        }
        struct stat st;
        if (stat(item.base.constData(), &st) == 0) // an element that is a link is taken through it
            comparer.consider(k, QByteArray(), st.st_size, st.st_mtim.tv_sec);
        else
            items[k].collated.push_back(QByteArray());
    }
    if (!folders.empty()) {
        const std::vector<FolderMeasure> measures = FolderWalk(progress).measure(folders, comparer);
        // The list of folders is not empty here, so an empty answer means the walk was cancelled.
        if (measures.empty()) {
            result.cancelled = true;
            return result;
        }
        for (size_t k = 0; k < measures.size(); ++k)
            items[comparer.folderItems[k]].unreadable = !measures[k].firstUnreadable.isEmpty();
    }
    if (!comparer.pending.empty()) {
        std::vector<QByteArray> files, digests;
        files.reserve(comparer.pending.size());
        for (const Pending &p : comparer.pending)
            files.push_back(p.full);
        // Cancelling must end here: files not yet hashed have empty digests, which decideRead
        // would take for unreadable ones.
        if (!FileDigests::compute(files, digests, progress)) {
            result.cancelled = true;
            return result;
        }
        for (size_t k = 0; k < comparer.pending.size(); ++k)
            comparer.decideRead(comparer.pending[k], digests[k]);
    }

    // Needs the unreadable flags from the walk and the movedAway marks from decideRead, so it
    // cannot come earlier.
    result.news.gone = gonePaths(held, items);
    std::sort(result.news.changed.begin(), result.news.changed.end());
    std::sort(result.news.gone.begin(), result.news.gone.end());
    std::sort(result.news.moved.begin(), result.news.moved.end(),
              [](const ArchiveMove &a, const ArchiveMove &b) { return a.to < b.to; });

    for (Item &item : items) {
        ItemVerdict verdict;
        verdict.element = item.element;
        verdict.item = item.item;
        // An empty folder has no unchanged files either and is therefore taken whole, not dropped
        // as held.
        if (!item.found || item.unchanged == 0) {
            verdict.kind = ItemVerdict::Kind::Whole;
        } else if (item.collated.empty()) {
            verdict.kind = ItemVerdict::Kind::Nothing;
        } else if (!item.folder) {
            verdict.kind = ItemVerdict::Kind::Whole;
        } else {
            auto files = std::make_shared<TItemFiles>();
            // Sorted as encoded bytes, before decoding, so the order does not depend on how names
            // are decoded.
            std::sort(item.collated.begin(), item.collated.end());
            for (const QByteArray &relative : item.collated)
                files->Files.push_back(DecodeFileName(relative));
            verdict.kind = ItemVerdict::Kind::Some;
            verdict.files = std::move(files);
        }
        result.verdicts.push_back(std::move(verdict));
    }
    return result;
}
