// What goes on one disk: every path of its elements with the place it takes
// on the disk. Made by DiskLayout, read by the writers and the size bound.
#pragma once

#include "ItemFiles.h"
#include "PlannedFolders.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

// One path of an element and where it lands on its disk.
struct DiskEntry {
    QString sourcePath;    // the path as the element holds it
    QString discPath;      // relative to the disk's root, "/" between names, never empty
    qint64 measuredBytes = -1; // the item's size when the list was last measured (a part: the whole file's)
    // A part of a file cut by planning (partOf > 0): partBytes bytes of the
    // file from partOffset, the file named wholeName.
    int partNumber = 0;
    int partOf = 0;
    qint64 partOffset = 0;
    qint64 partBytes = 0;
    QString wholeName;
    // A folder that holds only these files this time (TItem::Only): they go
    // where they would lie on the disk of the whole folder; null: all of it.
    std::shared_ptr<const TItemFiles> only;
    // A folder as it was when the disks were planned (null: not known), so
    // that a change since names the file.
    TPlannedFolder planned;
};

// One real disk of the disk table.
struct DiskPlan {
    int number = 0;         // the disk number of the table (1 and up, gaps possible)
    qint64 measuredBytes = 0; // the sum of the entries' measured sizes
    QList<DiskEntry> entries; // the disk's items in list order
};
