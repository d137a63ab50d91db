// Measures folders with every core. Each folder is read once (getdents64 in
// large batches) and its non-folders looked up relative to its descriptor,
// many at once (EntryLookups.h); independent subtrees are walked by several threads at once: a
// thread that finds others idle hands them subfolders from the bottom of its
// branch, the largest pieces of work it holds.
//
// Rules of a measure: links inside the folder are not followed and count
// with their own length; each folder (device and inode) counts once per
// measured path, so the walk always ends; pseudo file systems (PseudoFileSystem.h)
// count 0; entries that vanish while the walk runs count 0, and an entry
// replaced by a file counts as that file. Any depth is measured: a thread
// keeps descriptors open only for the lowest levels of its branch and climbs
// back through ".." (checked against the folder it left) below them.
//
// A visitor (FolderWalkVisitor.h) receives the tree the walk measures.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class FolderWalkVisitor;
class MeasureProgress;

struct FolderMeasure {
    qint64 bytes = 0; // the lengths of all non-folders below, at any depth
    qint64 files = 0; // their number
    // The first folder, in the order a single-threaded depth-first walk
    // reaches them, that could not be read in full (not opened, not listed
    // to its end, or an entry in it could not be looked up); the measured
    // path itself when that one cannot be read. Empty when all was read.
    // What could not be read counts 0.
    QString firstUnreadable;
    int unreadableCount = 0;
};

class FolderWalk {
public:
    // threads 0: one per core. progress, when given, is updated as the walk
    // goes and may cancel it; it must outlive measure().
    explicit FolderWalk(MeasureProgress *progress = nullptr, int threads = 0);

    // false: each entry is looked up with its own system call, as a
    // reference for the batched lookups (EntryLookups.h) that are the default.
    void setBatchedLookups(bool batched) { m_batchedLookups = batched; }

    // One result per folder, in order; a path that is not a folder (or
    // names nothing) measures 0 with nothing unreadable. Empty when the
    // progress was cancelled. The folder paths themselves may be links.
    std::vector<FolderMeasure> measure(const std::vector<QString> &folders);

    // The same measure on one thread (whatever the walk was made with),
    // telling visitor every folder and file as the walk reaches them.
    std::vector<FolderMeasure> measure(const std::vector<QString> &folders, FolderWalkVisitor &visitor);

private:
    std::vector<FolderMeasure> run(const std::vector<QString> &folders, int threads, FolderWalkVisitor *visitor);

    MeasureProgress *m_progress;
    int m_threads;
    bool m_batchedLookups = true;
};
