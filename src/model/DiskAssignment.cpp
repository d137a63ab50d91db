/*
 * Applies disk numbers to a TElements list passed in, and reads them back to describe or replace a
 * selection. Assigning a number and reading the shared one prefer selected elements and fall back
 * to the current one, while the two select functions start from the current element and overwrite
 * the whole selection. The gap search reads the disk table instead, so CalcDisks must have run
 * since the numbers last changed.
 */
#include "DiskAssignment.h"

#include "Elements.h"

namespace DiskAssignment {

bool assignDisk(TElements &list, int n)
{
    if (list.GetSelectedCount() > 0) {
        for (const auto &element : list.Items)
            if (element->IsSelected)
                element->DiskNo = n;
        if (list.SortMode == smDiskAsc || list.SortMode == smDiskDesc)
            list.Sort(list.SortMode);
        return true;
    }
    if (TElement *current = list.GetCurrent()) {
        current->DiskNo = n;
        return true;
    }
    return false;
}

int firstFreeDiskNumber(const TElements &list)
{
    int n = 1;
    // CalcDisks sorts the table by Number with one entry per number, so the first mismatch is the
    // gap.
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        const TDisk *disk = list.GetDisk(i);
        if (!disk || disk->Number != n)
            break;
        ++n;
    }
    return n;
}

int sharedDiskNumber(const TElements &list)
{
    // A separate flag, since 0 is also a possible DiskNo.
    bool any = false;
    int diskNo = 0;
    for (const auto &e : list.Items) {
        if (!e->IsSelected)
            continue;
        if (!any) {
            any = true;
            diskNo = e->DiskNo;
        } else if (e->DiskNo != diskNo) {
            return 0;
        }
    }
    if (any)
        return diskNo;
    const TElement *current = list.GetCurrent();
    return current ? current->DiskNo : 0;
}

bool selectByDisk(TElements &list)
{
    const TElement *current = list.GetCurrent();
    if (!current)
        return false;
    const int diskNo = current->DiskNo;
    for (const auto &e : list.Items)
        e->IsSelected = e->DiskNo == diskNo;
    return true;
}

bool selectByCheckMark(TElements &list)
{
    const TElement *current = list.GetCurrent();
    if (!current)
        return false;
    const bool checked = current->Checked;
    for (const auto &e : list.Items)
        e->IsSelected = e->Checked == checked;
    return true;
}

} // namespace DiskAssignment
