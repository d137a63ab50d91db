// TElements: membership of the list and the queries over it.
#include "Elements.h"

#include "PathIndex.h"

#include <algorithm>

TElements::TElements()
    : m_pathIndex(std::make_unique<PathIndex>())
{
}

// Out of line: PathIndex is complete only here.
TElements::~TElements() = default;

void TElements::Clear()
{
    m_pathIndex->invalidate();
    Items.clear();
    Current = -1;
    SortMode = smNone;
    Stale = true;
}

// Shrinking drops elements from the end and leaves Current alone; if it then lies past the end,
// GetCurrent returns null.
void TElements::SetCount(int n)
{
    if (n < 0 || n == Count())
        return;
    m_pathIndex->invalidate();
    if (n < Count()) {
        Items.resize(size_t(n));
        return;
    }
    while (Count() < n)
        Items.push_back(std::make_unique<TElement>());
}

TElement *TElements::GetElement(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return Items[size_t(i)].get();
}

TElement *TElements::GetCurrent() const
{
    return GetElement(Current);
}

qint64 TElements::GetCurrentBytes() const
{
    const TElement *current = GetCurrent();
    return current ? current->Bytes : -1;
}

int TElements::GetSelectedCount() const
{
    int n = 0;
    for (const auto &element : Items)
        n += element->IsSelected ? 1 : 0;
    return n;
}

qint64 TElements::GetSelectedBytes() const
{
    qint64 sum = 0;
    // Bytes is -1 after TElement::Clear; summing that would make 100, -1 and 50 come to 149
    // instead of 150.
    for (const auto &element : Items)
        if (element->IsSelected && element->Bytes > 0)
            sum += element->Bytes;
    return sum;
}

// The text may hold several paths separated by ";", which become one element; AddPath takes its
// text as a single path.
void TElements::Add(const QString &path)
{
    addNew(path, false);
}

void TElements::AddPath(const QString &path)
{
    if (!path.isEmpty())
        addNew(path, true);
}

void TElements::addNew(const QString &path, bool whole)
{
    // The index has to match the list before contains is asked. A path already there returns
    // early, leaving SortMode and Stale untouched.
    m_pathIndex->sync(*this);
    const TPathKey key = PathKey(path);
    if (m_pathIndex->contains(key))
        return;
    SetCount(Count() + 1);
    TElement &added = *Items.back();
    if (whole) {
        added.SetPath(path);
        m_pathIndex->addKey(added, key, *this);
    } else {
        added.SetPaths(path);
        // The index keeps the element's own paths (the line may have been trimmed or split).
        m_pathIndex->addElement(added, *this);
    }
    SortMode = smNone;
    Stale = true;
}

bool TElements::AddPaths(const QStringList &paths, const ListLoadProgress &progress)
{
    const int before = Count();
    const quint8 sortMode = SortMode;
    const bool stale = Stale;
    const qint64 total = paths.size();
    for (qint64 done = 0; done < total; ++done) {
        // Asked before paths 0, 256, 512 and so on. Since addNew only appends, cutting back to the
        // old count removes exactly what this call added; SortMode and Stale, which addNew
        // changes, are put back separately.
        if (progress && done % 256 == 0 && !progress(done, total)) {
            SetCount(before);
            SortMode = sortMode;
            Stale = stale;
            return false;
        }
        AddPath(paths[done]);
    }
    return true;
}

// Both ends are inclusive, and a range that does not fit is ignored rather than clipped. Current
// keeps its index unless that is past the end: with five elements and Current 4, deleting 1 to 2
// leaves three and Current 2.
void TElements::DeleteRange(int first, int last)
{
    if (Items.empty() || first < 0 || last > Count() - 1 || last < first)
        return;
    m_pathIndex->invalidate();
    Items.erase(Items.begin() + first, Items.begin() + last + 1);
    if (Current >= Count())
        Current = Count() - 1;
    Stale = true;
}

bool TElements::Pack()
{
    // Stable, so the remaining elements keep their order. If none is marked, nothing has moved and
    // the path index can stay valid.
    const auto kept = std::stable_partition(Items.begin(), Items.end(),
                                            [](const auto &element) { return !element->Deleted; });
    if (kept == Items.end())
        return false;
    m_pathIndex->invalidate();
    Items.erase(kept, Items.end());
    // Current is taken from Anchor, held to the last element: Anchor 6 with four left gives 3, and
    // an emptied list gives -1.
    Current = Anchor >= Count() ? Count() - 1 : Anchor;
    Stale = true;
    return true;
}

bool TElements::DeleteSelected()
{
    bool any = false;
    for (const auto &element : Items) {
        if (element->IsSelected) {
            element->Deleted = true;
            any = true;
        }
    }
    // Pack also removes elements marked Deleted earlier, but it does not run at all when nothing
    // is selected.
    return any && Pack();
}
