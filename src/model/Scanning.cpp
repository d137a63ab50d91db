// Measuring elements and re-reading the file system.
#include "Elements.h"

#include "CompareNoCase.h"
#include "FileAttributes.h"
#include "FileSystem.h"
#include "PathIndex.h"

#include <algorithm>

namespace {

// Keeps the items that do not match, in order; shrinks through SetItemCount so
// that an element left without items is marked Deleted.
template<typename Match>
bool removeItems(TElement &element, Match matches)
{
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
    for (const auto &element : list.Items)
        removed = ((*element).*removal)() || removed;
    list.Pack();
    return removed;
}

} // namespace

void TElement::CalcSize()
{
    Bytes = 0;
    for (TItem &item : Items) {
        const auto entry = LookupEntry(item.Path);
        if (!entry)
            continue;
        item.Bytes = (entry->Attributes & faDirectory) ? GetFolderSize(item.Path) : entry->Size;
        Bytes += item.Bytes;
    }
}

void TElement::Refresh()
{
    Missing = false;
    for (TItem &item : Items) {
        if (const auto entry = LookupEntry(item.Path)) {
            item.Attributes = entry->Attributes;
        } else {
            item.Attributes = 0;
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
    return removeItems(*this, [](const TItem &item) { return item.Bytes == 0; });
}

void TElements::CalcSizes()
{
    for (const auto &element : Items)
        element->CalcSize();
    if (SortMode == smSizeDesc || SortMode == smSizeAsc)
        Sort(SortMode);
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
    if (!FolderExists(folder))
        return;
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const auto entries = EnumerateFolder(base);
    if (!entries)
        return;
    m_pathIndex->sync(*this);
    bool added = false;
    for (const TEntry &entry : *entries) {
        const QString path = base + entry.Name;
        const QByteArray key = CollationKey(path);
        if (m_pathIndex->contains(key))
            continue;
        if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String(".."))
            continue;
        Items.push_back(std::make_unique<TElement>());
        Items.back()->SetFromEntry(path, entry);
        m_pathIndex->addKey(key, *this);
        added = true;
    }
    if (added) {
        SortMode = smNone;
        Stale = true;
    }
}
