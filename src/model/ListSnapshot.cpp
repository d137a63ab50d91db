/*
 * Turns a live element list into rows and back, and compares a list with such rows. of() files an
 * element either as a Row pointing at a run of ItemRows or, when plain() refuses it, as a full
 * copy in m_whole. Row.First therefore indexes one of two stores, and rowWhole says which, so
 * readers test that flag before using it. The path rows are const once built, which lets several
 * snapshots hold the same vector. restoreTo() rebuilds the list through element().
 */
#include "ListSnapshot.h"

#include "PathIndex.h"

namespace {

enum RowFlag : quint8 {
    rowWhole = 1,
    rowChecked = 2,
    rowDeleted = 4,
    rowMissing = 8,
    rowExpanded = 16,
    rowSelected = 32,
};

quint8 flagsOf(const TElement &e)
{
    return quint8((e.Checked ? rowChecked : 0) | (e.Deleted ? rowDeleted : 0) | (e.Missing ? rowMissing : 0)
                  | (e.Expanded ? rowExpanded : 0) | (e.IsSelected ? rowSelected : 0));
}

} // namespace

// A plain element must be rebuildable by element() from its Row and ItemRows alone. Whatever those
// rows cannot hold has to be refused here, or undo would lose it.
bool TListSnapshot::plain(const TElement &e)
{
    if (e.Part.isPart() || !e.Unreadable.isEmpty())
        return false;
    for (const TItem &item : e.Items)
        if (item.HasOwnName() || item.Only)
            return false;
    return true;
}

// Measures count here as well as the path, because element() restores them from the shared row.
// The path comes last, being the dearest to compare.
bool TListSnapshot::sameItem(const ItemRow &row, const TItem &item)
{
    return row.Bytes == item.Bytes && row.FoundBytes == item.FoundBytes && row.Attributes == item.Attributes
           && !item.HasOwnName() && !item.Only && row.Path == item.Path;
}

TListSnapshot TListSnapshot::of(const TElements &list, const TListSnapshot *sharing)
{
    TListSnapshot s;
    s.m_rows.reserve(list.Items.size());
    // The rows of the plain elements' paths are shared with sharing's while
    // they are the same, item for item.
    const std::vector<ItemRow> *earlier = sharing && sharing->m_items ? sharing->m_items.get() : nullptr;
    // Sharing is all or nothing: items numbers the items of plain elements in list order, and one
    // mismatch makes same false for good. With earlier rows A, B, C and now A, C, item 1 compares
    // C with B and fails.
    bool same = earlier != nullptr;
    quint32 items = 0;
    for (const auto &e : list.Items) {
        Row row{e->Bytes, e->SizeTie, e->DiskNo, 0, quint32(e->Items.size()), flagsOf(*e)};
        if (plain(*e)) {
            row.First = items;
            for (const TItem &item : e->Items) {
                same = same && items < earlier->size() && sameItem((*earlier)[items], item);
                ++items;
            }
        } else {
            row.Flags |= rowWhole;
            row.First = quint32(s.m_whole.size());
            s.m_whole.push_back(*e);
        }
        s.m_rows.push_back(row);
    }
    // The count catches a list that only lost items at its end: 3 rows equal to the first 3 of 5
    // leave same true, yet must not share.
    if (same && items == earlier->size()) {
        s.m_items = sharing->m_items;
    } else {
        auto made = std::make_shared<std::vector<ItemRow>>();
        made->reserve(items);
        // This pass must visit the same items in the same order as the one above, since row.First
        // was numbered there.
        for (const auto &e : list.Items)
            if (plain(*e))
                for (const TItem &item : e->Items)
                    made->push_back(ItemRow{item.Path, item.Bytes, item.FoundBytes, item.Attributes});
        s.m_items = std::move(made);
    }
    s.m_current = list.Current;
    s.m_sortMode = list.SortMode;
    return s;
}

bool TListSnapshot::sameContent(const Row &row, const TElement &b) const
{
    if (row.Flags & rowWhole) {
        const TElement &a = m_whole[row.First];
        if (a.Checked != b.Checked || a.DiskNo != b.DiskNo || a.Deleted != b.Deleted || a.Items.size() != b.Items.size())
            return false;
        for (size_t k = 0; k < a.Items.size(); ++k)
            if (a.Items[k].Path != b.Items[k].Path || a.Items[k].Only != b.Items[k].Only)
                return false;
        return true;
    }
    // The item count is compared before the loop indexes b.Items. A plain row stands for items
    // without Only, so one that has it now is a change.
    if (bool(row.Flags & rowChecked) != b.Checked || row.DiskNo != b.DiskNo || bool(row.Flags & rowDeleted) != b.Deleted
        || row.Count != b.Items.size())
        return false;
    for (quint32 k = 0; k < row.Count; ++k)
        if ((*m_items)[row.First + k].Path != b.Items[k].Path || b.Items[k].Only)
            return false;
    return true;
}

// Call only after sameContent() held for the same pair: the loops index b.Items by the stored
// count without checking its size.
bool TListSnapshot::sameMeasures(const Row &row, const TElement &b) const
{
    if (row.Flags & rowWhole) {
        const TElement &a = m_whole[row.First];
        if (a.Bytes != b.Bytes || a.Missing != b.Missing || a.Unreadable != b.Unreadable)
            return false;
        for (size_t k = 0; k < a.Items.size(); ++k)
            if (a.Items[k].Bytes != b.Items[k].Bytes || a.Items[k].Attributes != b.Items[k].Attributes
                || a.Items[k].Name() != b.Items[k].Name())
                return false;
        return true;
    }
    // A plain row had nothing unreadable, so any such text in b is a difference.
    if (row.Bytes != b.Bytes || bool(row.Flags & rowMissing) != b.Missing || !b.Unreadable.isEmpty())
        return false;
    for (quint32 k = 0; k < row.Count; ++k) {
        const ItemRow &a = (*m_items)[row.First + k];
        if (a.Bytes != b.Items[k].Bytes || a.Attributes != b.Items[k].Attributes || b.Items[k].HasOwnName())
            return false;
    }
    return true;
}

bool TListSnapshot::sameContent(const TElements &list) const
{
    if (list.Items.size() != m_rows.size())
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!sameContent(m_rows[i], *list.Items[i]))
            return false;
    return true;
}

bool TListSnapshot::sameMeasures(const TElements &list) const
{
    if (!sameContent(list))
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!sameMeasures(m_rows[i], *list.Items[i]))
            return false;
    return true;
}

std::unique_ptr<TElement> TListSnapshot::element(const Row &row) const
{
    if (row.Flags & rowWhole)
        return std::make_unique<TElement>(m_whole[row.First]);
    auto e = std::make_unique<TElement>();
    e->Items.reserve(row.Count);
    for (quint32 k = 0; k < row.Count; ++k) {
        const ItemRow &item = (*m_items)[row.First + k];
        e->Items.emplace_back(item.Path, QString(), item.Bytes, item.Attributes, item.FoundBytes);
    }
    e->Deleted = row.Flags & rowDeleted;
    e->Bytes = row.Bytes;
    e->Missing = row.Flags & rowMissing;
    e->Expanded = row.Flags & rowExpanded;
    e->Checked = row.Flags & rowChecked;
    e->DiskNo = row.DiskNo;
    e->IsSelected = row.Flags & rowSelected;
    e->SizeTie = row.SizeTie;
    return e;
}

void TListSnapshot::restoreTo(TElements &list) const
{
    list.Clear(); // also tells the list's path index that every path may have changed
    list.Items.reserve(m_rows.size());
    for (const Row &row : m_rows)
        list.Items.push_back(element(row));
    // A cursor past the end goes to the last element; for an empty list Count() - 1 gives -1, no
    // element.
    list.Current = m_current < list.Count() ? m_current : list.Count() - 1;
    list.SortMode = m_sortMode;
    list.Stale = true;
    list.Distributable = false;
    list.CalcDisks();
}
