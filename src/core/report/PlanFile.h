// An earlier plan, read back from its JSON report (JsonReport.h), so that a
// new run keeps what the earlier one put on its disks.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class TElement;
class TElements;

struct PlannedElement {
    QStringList paths;
    int disk = 0;     // 1 and up
    qint64 bytes = -1; // as the report recorded them; -1 when it gives none (a plan made by hand)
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

// An element of the plan found again whose bytes differ from what the plan
// recorded: what its disk holds is no longer what is on the disk.
struct PlanChange {
    const TElement *element = nullptr; // in the list; it stays valid while the list keeps it
    int plannedDisk = 0;
    qint64 plannedBytes = 0;
};

struct PlanApplied {
    int pinned = 0;
    std::vector<PlanChange> changed; // in the plan's order
};

// Pins every element of the measured list that the plan has on a disk: same
// paths (in any order, compared exactly), found at the last lookup (not
// missing), and of the bytes the plan recorded for it (any, when it recorded
// none). A pinned element is unchecked and carries the plan's disk number,
// which the collating methods keep as a fixed disk, as the window's Assistant
// does with a disk set by hand. An element found whose bytes differ is not
// pinned (collating places it anew, onto a new disk) and is returned among
// the changed ones.
PlanApplied applyPlan(TElements &list, const Plan &plan);