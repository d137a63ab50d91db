// A copy of the element list as the user made it: the elements in their
// order with their paths, groups, check marks, disk numbers and measures,
// the cursor and the sort mode. Undo, redo and "changed since saved" compare
// and restore these.
//
// Memory: a list of a million elements is kept in a few compact rows per
// element, not as a million element objects. Most elements are plain (no
// file part, nothing unreadable, names as their paths end, whole folders):
// each is a row of its flags and measures and a row per path, the path's text
// shared with the list. Others are kept whole. The rows of the paths are
// shared with an earlier copy where they are the same (a change of disk
// numbers or check marks copies no path).
#pragma once

#include "Elements.h"

#include <memory>
#include <vector>

class TListSnapshot {
public:
    TListSnapshot() = default;
    // sharing: an earlier copy whose rows of paths this one may share.
    static TListSnapshot of(const TElements &list, const TListSnapshot *sharing = nullptr);

    // True when list has the same elements in the same order with the same
    // paths, check marks and disk numbers. Selection, cursor and measures
    // (sizes, found or missing) are not the user's edits and are not compared.
    bool sameContent(const TElements &list) const;
    // True when, beyond sameContent, the measures are the same too.
    bool sameMeasures(const TElements &list) const;

    // Makes list exactly this copy again; the disk table is rebuilt and the
    // report counts as out of date.
    void restoreTo(TElements &list) const;

    int count() const { return int(m_rows.size()); }
    // True when this copy holds the same rows of paths as other, not a copy of them.
    bool sharesPathsWith(const TListSnapshot &other) const { return m_items && m_items == other.m_items; }

private:
    struct ItemRow {
        QString Path;
        qint64 Bytes = -1;
        qint64 FoundBytes = -1;
        quint32 Attributes = 0;
    };
    struct Row {
        qint64 Bytes = -1;
        qint64 SizeTie = 0;
        int DiskNo = 0;
        quint32 First = 0; // its first item row, or its place in m_whole
        quint32 Count = 0; // its items
        quint8 Flags = 0;
    };

    static bool plain(const TElement &e);
    static bool sameItem(const ItemRow &row, const TItem &item);
    bool sameContent(const Row &row, const TElement &b) const;
    bool sameMeasures(const Row &row, const TElement &b) const;
    std::unique_ptr<TElement> element(const Row &row) const;

    std::vector<Row> m_rows;
    std::shared_ptr<const std::vector<ItemRow>> m_items;
    std::vector<TElement> m_whole; // the elements that are not plain
    int m_current = -1;
    quint8 m_sortMode = smNone;
};
