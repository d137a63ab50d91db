// An earlier plan, read back from its JSON report (JsonReport.h), so that a
// new run keeps what the earlier one put on its disks.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TElements;

struct PlannedElement {
    QStringList paths;
    int disk = 0; // 1 and up
};

struct Plan {
    qint64 capacity = 0; // bytes, more than 0
    QString method;      // as the report names it
    QString medium;      // empty when the plan was made for a byte count
    QList<PlannedElement> elements; // the elements of its disks, in report order
};

// Reads a JSON report. Throws TFileError naming the file when it cannot be
// read ("Cannot open file ...") or is not such a report ("... is not a plan:
// <what is wrong>"); nothing else is checked (paths need not exist).
Plan readPlanFile(const QString &fileName);

// Pins every element of the list that the plan has on a disk: same paths (in
// any order, compared exactly), found at the last lookup (not missing). A
// pinned element is unchecked and carries the plan's disk number, which the
// collating methods keep as a fixed disk, as the window's Assistant does with
// a disk set by hand. Returns the number of elements pinned.
int applyPlan(TElements &list, const Plan &plan);
