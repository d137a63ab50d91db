// A copy of the element list as the user made it: the elements in their
// order with their paths, groups, check marks, disk numbers and measures,
// the cursor and the sort mode. Undo, redo and "changed since saved" compare
// and restore these.
#pragma once

#include "Elements.h"

#include <vector>

class TListSnapshot {
public:
    TListSnapshot() = default;
    static TListSnapshot of(const TElements &list);

    // True when list has the same elements in the same order with the same
    // paths, check marks and disk numbers. Selection, cursor and measures
    // (sizes, found or missing) are not the user's edits and are not compared.
    bool sameContent(const TElements &list) const;
    // True when, beyond sameContent, the measures are the same too.
    bool sameMeasures(const TElements &list) const;

    // Makes list exactly this copy again; the disk table is rebuilt and the
    // report counts as out of date.
    void restoreTo(TElements &list) const;

    int count() const { return int(m_elements.size()); }

private:
    std::vector<TElement> m_elements;
    int m_current = -1;
    quint8 m_sortMode = smNone;
};
