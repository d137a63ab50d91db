// Measuring elements and re-reading the file system.
#include "Elements.h"

#include "CompareNoCase.h"
#include "FileAttributes.h"
#include "FileSystem.h"
#include "FolderWalk.h"
#include "MeasureProgress.h"
#include "PathIndex.h"

#include <algorithm>

namespace {

// Keeps the items that do not match, in order; shrinks through SetItemCount so
// that an element left without items is marked Deleted.
template<typename Match>
bool removeItems(TElement &element, Match matches)
{
    // Sizes 4, 0, 7 with "is empty" as the match become 4, 7, 0 with kept at index 2, and
    // SetItemCount(2) cuts the tail.
    const auto kept = std::stable_partition(element.Items.begin(), element.Items.end(),
                                            [&](const TItem &item) { return !matches(item); });
    if (kept == element.Items.end())
        return false;
    element.SetItemCount(int(kept - element.Items.begin()));
    return true;
}

// The item removal on every element, then Pack; true when any item went.
bool removeFromAll(TElements &list, bool (TElement::*removal)())
{
    bool removed = false;
    // The removal stands left of the || so that it runs on every element; the other way round, the
    // first success would skip the rest.
    for (const auto &element : list.Items)
        removed = ((*element).*removal)() || removed;
    list.Pack();
    return removed;
}

// Every path is looked up first; the folders among them are then measured in
// one parallel walk. Nothing is written before everything is measured, so a
// cancelled run leaves the elements as they were. Paths that are not found
// keep their last measure (and add nothing).
bool measureElements(const std::vector<TElement *> &elements, MeasureProgress *progress,
                     TFileLengths lengths = TFileLengths::LookUpAgain)
{
    // A result waiting to be written. The pointers stay valid because no Items array changes size
    // before the end of the run.
    struct Found {
        TElement *element;
        TItem *item;
        qint64 bytes;
        QString unreadable;
    };
    std::vector<Found> found;
    std::vector<QString> folders;
    std::vector<size_t> folderOf; // index into found for each folder
    int sinceCheck = 0;
    for (TElement *element : elements) {
        for (TItem &item : element->Items) {
            // Cancelling and the shown path are handled at every 256th item only, which keeps the
            // mutex and the check out of most rounds.
            if (progress && ++sinceCheck == 256) {
                sinceCheck = 0;
                if (progress->isCancelled())
                    return false;
                progress->setCurrentPath(item.Path);
            }
            // A FoundBytes of -1 means no known length, so such an item is looked up even in this
            // mode.
            if (lengths == TFileLengths::FromLastLookup && item.FoundBytes >= 0) {
                if (progress)
                    progress->add(1, item.FoundBytes);
                found.push_back({element, &item, item.FoundBytes, QString()});
                continue;
            }
            const auto entry = LookupEntry(item.Path);
            // The item keeps its old Bytes, but with no Found entry it is left out of the
            // element's new sum.
            if (!entry)
                continue;
            // A folder limited to chosen files is measured by those files alone, so this test must
            // come before the one for whole folders.
            if ((entry->Attributes & faDirectory) && item.Only) {
                const qint64 bytes = ItemFilesBytes(item.Path, *item.Only);
                if (progress)
                    progress->add(qint64(item.Only->Files.size()), bytes);
                found.push_back({element, &item, bytes, QString()});
                continue;
            }
            if (entry->Attributes & faDirectory) {
                // found.size() is the index of the entry pushed at the end of this round. If the
                // third entry is the first folder, folderOf[0] is 2, and measures[0] goes to
                // found[2].
                folderOf.push_back(found.size());
                folders.push_back(item.Path);
            } else if (progress) {
                progress->add(1, entry->Size);
            }
            // For a folder, entry->Size only holds the place until the walk's total replaces it.
            found.push_back({element, &item, entry->Size, QString()});
        }
    }
    if (!folders.empty()) {
        const auto measures = FolderWalk(progress).measure(folders);
        // folders is not empty here, so an empty result is taken as a walk that was stopped.
        if (measures.empty())
            return false;
        for (size_t i = 0; i < measures.size(); ++i) {
            Found &f = found[folderOf[i]];
            f.bytes = measures[i].bytes;
            f.unreadable = measures[i].firstUnreadable;
        }
    }
    // The last point at which a cancel still leaves everything unchanged; the writing below runs
    // to its end.
    if (progress && progress->isCancelled())
        return false;
    // All sums are cleared before any is added to, so an element whose paths were all missing ends
    // with 0 bytes.
    for (TElement *element : elements) {
        element->Bytes = 0;
        element->Unreadable.clear();
    }
    for (Found &f : found) {
        f.item->Bytes = f.bytes;
        f.element->Bytes += f.bytes;
        // The first unreadable path in item order stays; later ones do not replace it.
        if (f.element->Unreadable.isEmpty())
            f.element->Unreadable = f.unreadable;
    }
    return true;
}

// The entries of a folder by name, as a file manager lists them: in the
// list's own comparison (CompareNoCase), names equal to it (differing only by
// case) in code-point order, so the order never depends on the file system.
std::vector<const TEntry *> byName(const std::vector<TEntry> &entries)
{
    // Each key is made once per name instead of at every comparison. The pointers lead into
    // entries, which must outlive the result.
    std::vector<std::pair<QByteArray, const TEntry *>> keyed;
    keyed.reserve(entries.size());
    for (const TEntry &entry : entries)
        if (entry.Name != QLatin1String(".") && entry.Name != QLatin1String(".."))
            keyed.emplace_back(CollationKey(entry.Name), &entry);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second->Name < b.second->Name;
    });
    std::vector<const TEntry *> sorted;
    sorted.reserve(keyed.size());
    for (const auto &k : keyed)
        sorted.push_back(k.second);
    return sorted;
}

} // namespace

void TElement::CalcSize(TFileLengths lengths)
{
    // Without a progress object nobody can cancel, so the result is not needed.
    measureElements({this}, nullptr, lengths);
}

// Attributes of 0 mark an item as not found, which RemoveMissingItems() relies on. One such item
// makes the whole element Missing. Bytes keeps the last measure.
void TElement::Refresh()
{
    Missing = false;
    for (TItem &item : Items) {
        if (const auto entry = LookupEntry(item.Path)) {
            item.Attributes = entry->Attributes;
            item.FoundBytes = FoundBytesOf(*entry);
        } else {
            item.Attributes = 0;
            item.FoundBytes = -1;
            Missing = true;
        }
    }
}

bool TElement::RemoveMissingItems()
{
    return removeItems(*this, [](const TItem &item) { return item.Attributes == 0; });
}

bool TElement::RemoveEmptyItems()
{
    // Goes by the last measure and looks nothing up, so sizes should be calculated first.
    return removeItems(*this, [](const TItem &item) { return item.Bytes == 0; });
}

void TElements::CalcSizes()
{
    CalcSizes(nullptr);
}

bool TElements::CalcSizes(MeasureProgress *progress)
{
    std::vector<TElement *> elements;
    elements.reserve(Items.size());
    for (const auto &element : Items)
        elements.push_back(element.get());
    if (!measureElements(elements, progress))
        return false;
    // New sizes can break an order by size; the other sort modes are left alone.
    if (SortMode == smSizeDesc || SortMode == smSizeAsc)
        Sort(SortMode);
    return true;
}

void TElements::RefreshAll()
{
    for (const auto &element : Items)
        element->Refresh();
}

bool TElements::RemoveMissing()
{
    return removeFromAll(*this, &TElement::RemoveMissingItems);
}

bool TElements::RemoveEmpty()
{
    return removeFromAll(*this, &TElement::RemoveEmptyItems);
}

void TElements::AddFromFolder(const QString &folder)
{
    AddFromFolder(folder, {});
}

// False only when progress asked to stop. A folder that does not exist or cannot be listed adds
// nothing and still returns true.
bool TElements::AddFromFolder(const QString &folder, const ListLoadProgress &progress)
{
    if (!FolderExists(folder))
        return true;
    // "/a" becomes "/a/", while "/" stays as it is, so joined paths get no double slash.
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const auto entries = EnumerateFolder(base);
    if (!entries)
        return true;
    const std::vector<const TEntry *> sorted = byName(*entries);
    const qint64 total = qint64(sorted.size());
    if (progress && !progress(0, total))
        return false;
    const int before = Count();
    // Must precede the first contains(), or paths changed since the last use would be judged by
    // old keys.
    m_pathIndex->sync(*this);
    bool added = false;
    qint64 done = 0;
    for (const TEntry *entry : sorted) {
        if (progress && ++done % 256 == 0 && !progress(done, total)) {
            // Drops what this call appended. SortMode and Stale are set only after the loop, so
            // they need no undoing.
            SetCount(before);
            return false;
        }
        const QString path = base + entry->Name;
        const TPathKey key = PathKey(path);
        if (m_pathIndex->contains(key))
            continue;
        Items.push_back(std::make_unique<TElement>());
        Items.back()->SetFromEntry(path, *entry);
        // Comes after the append and SetFromEntry(), so that the index records the list as it now
        // stands and the next round needs no rebuild.
        m_pathIndex->addKey(*Items.back(), key, *this);
        added = true;
    }
    if (added) {
        SortMode = smNone;
        Stale = true;
    }
    return true;
}
