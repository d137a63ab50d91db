// Whether a disk in the target folder is one an earlier run finished for the
// same plan, so that a run that was stopped (Ctrl+C, the terminal closed, a
// kill, a power cut) can go on without writing it again.
//
// A disk counts as finished when every file a job makes for it is in place
// (the image, folder or burn list, its checksum list and its index, none of
// them a link) and holds what the plan puts on the disk now:
// - the index is the one the plan gives;
// - an image is read back and compared as after writing it (ImageVerifier),
//   and its MD5s are those of the checksum list;
// - a folder holds every planned entry, each file with its planned size (a
//   hard link, a copy, or a link to the original), and a burn list is the
//   one the plan gives; the originals are read for their MD5s, which must
//   be those of the checksum list.
// Only read, never written.
#pragma once

#include "DiskPlan.h"
#include "DiskWriteTypes.h"

#include <QString>

class DiskWriteControl;

class FinishedDisk {
public:
    // true when the disk is finished as above; false when anything differs
    // or control was cancelled. written, when given, gets the disk's files
    // with their MD5s as the job reports them (DiskWriteResult::files).
    static bool matches(const DiskWriteOptions &options, const DiskPlan &disk, DiskWriteControl &control,
                        QList<WrittenFile> *written = nullptr);
};
