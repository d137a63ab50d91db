// What a disk-writing job is asked to do, what it reports while it runs and
// what it answers per disk. Read by the window, the command-line program and
// the writers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

enum class DiskForm {
    Image,  // <label>_01.iso: ISO 9660 level 3, Rock Ridge, Joliet, MD5 recorded
    Folder, // "Disk 01": hard links, symbolic links across file systems, or copies
    List,   // disk01.list: graft points for xorriso -as mkisofs / genisoimage
};

struct DiskWriteOptions {
    DiskForm form = DiskForm::Image;
    QString targetFolder;
    QString label;        // image names and volume IDs; empty: DiskNaming::defaultLabel()
    bool copies = false;  // folders: copy the files instead of linking them
    bool verify = true;   // images: read the image back and compare every file
    // Images and folders: each disc carries its own index and those of the
    // discs of its set written before it in this job (DiscIndex.h).
    bool discIndex = false;
};

struct DiskWriteProgress {
    enum class Phase { Writing, Verifying };
    Phase phase = Phase::Writing;
    int diskNumber = 0;      // the disk's number in the table
    int diskIndex = 0;       // 0-based position among the disks of the job
    int diskCount = 0;
    QString file;            // the original being read, or the image being verified
    qint64 diskBytesDone = 0; // of the current disk and phase
    qint64 diskBytesTotal = 0;
    qint64 jobBytesDone = 0;  // bytes of originals written by the whole job so far
    qint64 jobBytesTotal = 0; // measured bytes of every disk of the job
};

// One file of a finished disk, as the catalog records it.
struct WrittenFile {
    QString discPath;   // relative to the disk's root
    QString sourcePath; // the original it was read from
    qint64 size = 0;
    qint64 mtime = 0;   // the original's, seconds
    QByteArray md5;     // 16 bytes, computed while the disk was written and checked
};

struct DiskWriteResult {
    enum class Status {
        Written,   // complete; a folder or list, or an image not read back
        Verified,  // an image read back and every file matched
        Failed,    // message names the file or the reason; nothing partial is left
        Skipped,   // the target existed and was not to be replaced
        Cancelled, // the job was cancelled during this disk; nothing partial is left
    };
    int diskNumber = 0;
    Status status = Status::Failed;
    QString path;    // the image, folder or list (written or meant)
    QString message; // empty when written or verified (unless the catalog could not record the disk)
    QString volumeId; // of an image; the name a folder or list is catalogued by
    QList<WrittenFile> files; // when Written or Verified: every file of the disk
    QByteArray imageMd5; // of a whole image, 32 hex digits, when the job hashed its images
};

Q_DECLARE_METATYPE(DiskWriteProgress)
Q_DECLARE_METATYPE(DiskWriteResult)
