// Disk numbers set by hand: what the Assistant's "Set to:" and "Autoset",
// the disk-number field and a Ctrl double-click on the table do to the list.
// Plain list operations; the caller refreshes what shows the list.
#pragma once

class TElements;

namespace DiskAssignment {

// Gives the selected elements, or else the current one, the disk number n.
// Returns false when there is neither. Only a change of the selection's
// numbers is followed by a new disk sort (when the list is sorted by disk);
// the current element alone is not.
bool assignDisk(TElements &list, int n);

// The first gap in 1, 2, 3, ... among the real disks of the disk table as the
// last CalcDisks built it: with disks 1, 2 and 4 it is 3, with no disks 1.
int firstFreeDiskNumber(const TElements &list);

// The disk number the selection has in common (0 when they differ); without
// a selection, the current element's; 0 with neither.
int sharedDiskNumber(const TElements &list);

// Selects exactly the elements on the current element's disk. Returns false,
// changing nothing, when there is no current element.
bool selectByDisk(TElements &list);

// Selects exactly the elements whose check mark is the current element's.
// Returns false, changing nothing, when there is no current element.
bool selectByCheckMark(TElements &list);

} // namespace DiskAssignment
