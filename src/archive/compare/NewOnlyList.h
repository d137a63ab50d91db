// Makes a list hold only what needs archiving, by the verdicts of an
// ArchiveComparison: an item held unchanged leaves its element (an element
// left with no item leaves the list), a folder of which only some files are
// new or changed holds just those (TItem::Only), and the elements changed are
// measured again. The list's membership changes: CalcDisks before a report.
#pragma once

#include "ArchiveComparison.h"

class TElements;

class NewOnlyList {
public:
    // The number of elements that left the list.
    static int apply(TElements &list, const std::vector<ItemVerdict> &verdicts);
};
