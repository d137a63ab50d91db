#include "ListFigures.h"

#include "Elements.h"

TListFigures TListFigures::of(const TElements &list, const TSettings &settings)
{
    TListFigures f;
    bool anySelected = false;
    bool mixedDisks = false;
    int selectedDisk = 0;
    for (const auto &owned : list.Items) {
        const TElement &e = *owned;
        f.Checked += e.Checked ? 1 : 0;
        f.MeasuredBytes += qMax<qint64>(0, e.Bytes);
        f.LargestBytes = qMax(f.LargestBytes, e.Bytes);
        f.Unreadable += e.Unreadable.isEmpty() ? 0 : 1;
        if (!e.IsSelected)
            continue;
        ++f.Selected;
        if (e.Bytes > 0)
            f.SelectedBytes += e.Bytes;
        if (!anySelected) {
            anySelected = true;
            selectedDisk = e.DiskNo;
        } else if (e.DiskNo != selectedDisk) {
            mixedDisks = true;
        }
    }
    // As sharedDiskNumber: the selection's one disk, 0 when it has several;
    // without a selection the current element's.
    if (anySelected)
        f.SharedDiskNo = mixedDisks ? 0 : selectedDisk;
    else if (const TElement *current = list.GetCurrent())
        f.SharedDiskNo = current->DiskNo;
    f.Plan = TPlanStamp::of(list, settings);
    return f;
}
