// The report as JSON, for scripts: one object with the disk size, the medium,
// the method, every disk with its elements, and the elements on no disk.
//
//   { "capacity": bytes, "medium": name or null, "method": "standard" | "fast",
//     "disks": [ { "number", "bytes", "onDiscBytes" (null without a medium),
//                  "elements": [ { "paths": [...], "bytes" } ],
//                  "written": { "path", "status", "message" } (only when disks were written) } ],
//     "parity": [ { "number", "path", "status", "message", "volumeId",
//                   "bytes" (null when not written) } ] (only with parity images),
//     "oversized": [...], "notPlaced": [...], "empty": [...], "missing": [...],
//     "changed": [ { "paths": [...], "bytes", "plannedBytes", "plannedDisk",
//                    "disk" (null when on no disk) } ] (only when a plan was applied),
//     with --new-only instead: "compare": "path" | "content", "unchanged": { "files", "bytes" },
//     "new": { "files", "bytes" }, "changed": [paths], "moved": [ { "from", "to", "disc" } ],
//     "gone": [paths] }
//
// An element holding a folder of which only some files go on the disk (the
// new and changed ones) lists them, whole paths, in "files" after "bytes".
//
// Disks in ascending number. Elements in report order: by the first of their
// paths in the order the report lists paths (CompareNoCase), so that a single
// path sits where the text report shows it. Paths exactly as the list holds
// them, in UTF-8.
//
// An element whose path was not found at the last lookup is in "missing"
// unless it is on a disk; the others on no disk go by their disk number:
// larger than a disk ("oversized"), empty, or left over when the disk limit
// was reached ("notPlaced").
//
// "changed" names the elements of an earlier plan found again with other
// bytes than it recorded: they were not kept on their planned disk, and each
// is also in "disks" (placed anew) or a bucket above.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "ArchiveNews.h"
#include "DiskWriteTypes.h"
#include "PlanFile.h"

#include <optional>
#include <vector>

class TElements;

struct JsonReportInfo {
    QString method;                 // "standard" or "fast"
    QString medium;                 // the real medium planned for; empty gives null
    QHash<int, qint64> onDiscBytes; // per disk number; a disk without an entry gives null
    // Per disk number, when the disks were written: every disk then has a
    // "written" key (null for a disk without an entry), else none has.
    // status is "written", "verified", "failed", "skipped" or "cancelled".
    QHash<int, DiskWriteResult> written;
    // The parity images written after the disks (diskNumber: 1 for
    // <label>_P1.iso, ...): a "parity" array after "disks", only when any.
    QList<DiskWriteResult> parity;
    // When the run applied a plan: its elements that changed since (applyPlan).
    std::optional<std::vector<PlanChange>> changed;
    // When the run archived only what is new (--new-only): "unchanged",
    // "new", "changed", "moved" and "gone" at the top.
    std::optional<ArchiveNews> news;
};

// The report of the list's disk table as it stands (CalcDisks must have run
// since the list last changed), indented, ending with a line break.
QByteArray jsonReport(const TElements &list, const JsonReportInfo &info);

// text as a JSON string: quoted, with quotes, backslashes and control
// characters escaped, as the report writes every string.
QByteArray jsonString(const QString &text);

// What a JSON report says about the elements on no disk, for an exit status.
struct UnplacedCounts {
    int oversized = 0;
    int notPlaced = 0;
    int empty = 0;
    int missing = 0;
};
UnplacedCounts countUnplaced(const TElements &list);
