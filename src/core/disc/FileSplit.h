// Files too large for one disk cut into parts that are collated like any
// other element, and put together again before the next plan.
//
// A file element (one path, no folder) is cut when it does not fit one disk
// (its bytes, or its cost on the disc with a medium) or when it is larger
// than a size asked for. Every part but the last is as long as one disk
// takes, or the size asked for when that is less; the last part holds the
// rest. With a medium a part is first cut by the safe bound of its cost and
// then, when the rule can lay out a disk exactly, lengthened by the sectors
// the bound kept in hand, so that the part fills its disk to within a
// sector. Only the files cut are laid out exactly, a few times each. The parts replace the element in the
// list, at its place, as elements of their own (TElement::Part), named
// NAME.001, NAME.002, ... (three digits, more beyond 999 parts). A folder or
// a group is never cut.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class TElement;
class TElements;

struct TSplitRule {
    // The most a disk holds, in the unit cost gives: bytes, or the cost on
    // the disc with a medium.
    qint64 capacity = 0;
    // What an element takes on a disk (its Bytes when empty).
    std::function<qint64(const TElement &)> cost;
    // Parts of whole sectors (2,048 bytes): with a medium.
    bool wholeSectors = false;
    // Files larger than this are cut too (parts of at most this many bytes);
    // 0: only files larger than a disk.
    qint64 splitAt = 0;
    // The bytes a disk holding only part would leave free, laid out exactly
    // (negative when it does not fit; below -capacity when it cannot be
    // laid out). Empty: parts are cut by cost alone.
    std::function<qint64(const TElement &part)> roomLeftAlone;
};

// Puts every file cut by SplitLargeFiles together again as one element at
// the place of its first part (on no disk). True when the list changed.
bool JoinSplitFiles(TElements &list);

// Cuts the files the rule names; elements unchecked on a disk stay as they
// are. Returns the number of files cut.
int SplitLargeFiles(TElements &list, const TSplitRule &rule);

// The name of part number of a file of count parts: "NAME.001".
QString PartName(const QString &name, int number, int count);
