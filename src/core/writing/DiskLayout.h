// Where every path of a finished run lands on its disk.
//
// Each item of an element becomes one entry. At the root (the default) an
// entry takes the item's own name. With "keep folder structure" it takes its
// path relative to the deepest folder that holds every item of every real
// disk, so one disk mirrors the user's tree (/home/ann/Photos/2023/Rome with
// /home/ann/Photos/2024/Paris in the list lands at 2023/Rome). Names that
// clash within one folder of a disk, without regard to case (discs are read
// by case-blind systems too), get " (2)", " (3)" ... before the extension of
// a file, or at the end of a folder's name.
#pragma once

#include "DiskPlacement.h"
#include "DiskPlan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TElements;

class DiskLayout {
public:
    using Placement = DiskPlacement;

    // The plans of the real disks of the table (elements.Disks from index 4),
    // in ascending disk number. The table must be current (CalcDisks ran since
    // the list last changed). Items with an empty path are left out.
    // With planned, folder paths carry how they were when the disks were
    // planned (DiskEntry::planned).
    static QList<DiskPlan> plan(const TElements &elements, Placement placement,
                                const PlannedFolders *planned = nullptr);

    // The deepest folder that holds every path (each path's parent taken as
    // the start), without a trailing separator; "/" when only the root holds
    // them all; empty for no paths.
    static QString commonFolder(const QStringList &paths);
    // The folders that "keep folder structure" makes between base (as
    // commonFolder gives it) and path's own folder, top down; empty when
    // path's folder is base or lies outside it.
    static QStringList foldersBelow(const QString &base, const QString &path);

    // name made distinct from every name in taken (names case-folded, as
    // foldName gives them): name itself, else "stem (2).ext", "stem (3).ext"
    // ... for a file, "name (2)" ... for a folder. A leading dot does not
    // start an extension.
    static QString distinctName(const QString &name, bool isFolder, const QSet<QString> &taken);
    static QString foldName(const QString &name);

    // The disk's number as it appears in file names: at least two digits.
    static QString numberText(int number);
};
