/*
 * Counts the figures in one pass over the list, then takes the shared disk number and plan stamp
 * separately.
 */
#include "ListFigures.h"

#include "DiskAssignment.h"
#include "Elements.h"

TListFigures TListFigures::of(const TElements &list, const TSettings &settings)
{
    TListFigures f;
    for (const auto &owned : list.Items) {
        const TElement &e = *owned;
        f.Checked += e.Checked ? 1 : 0;
        // Negative sizes are left out, so 5, -1 and 7 add up to 12, not 11.
        f.MeasuredBytes += qMax<qint64>(0, e.Bytes);
        f.LargestBytes = qMax(f.LargestBytes, e.Bytes);
        f.Unreadable += e.Unreadable.isEmpty() ? 0 : 1;
        if (!e.IsSelected)
            continue;
        ++f.Selected;
        if (e.Bytes > 0)
            f.SelectedBytes += e.Bytes;
    }
    f.SharedDiskNo = DiskAssignment::sharedDiskNumber(list);
    f.Plan = TPlanStamp::of(list, settings);
    return f;
}
