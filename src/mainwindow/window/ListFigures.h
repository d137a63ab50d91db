// What the window's refresh shows of the whole list, counted together:
// the status line's counts, the selection's sum and shared disk number, the
// widest size and the plan stamp. At a million elements counting takes a
// noticeable part of a second, so long work counts it on the worker as its
// last step (TMain::prepareRefresh) and the refresh that follows only shows it.
#pragma once

#include "PlanStamp.h"

#include <QtGlobal>

class TElements;
struct TSettings;

struct TListFigures {
    int Checked = 0;
    // What is measured so far: an element not yet measured counts nothing.
    qint64 MeasuredBytes = 0;
    int Selected = 0;
    qint64 SelectedBytes = 0;
    // Elements whose size misses a folder that could not be read.
    int Unreadable = 0;
    // The largest element size (0 at the least): the Size column's widest text.
    qint64 LargestBytes = 0;
    // The disk number the selection shares (DiskAssignment::sharedDiskNumber).
    int SharedDiskNo = 0;
    TPlanStamp Plan;

    static TListFigures of(const TElements &list, const TSettings &settings);
};
