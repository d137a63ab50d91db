// Every folder, file and symbolic link that one disk holds, read from the
// file system when the disk is about to be written.
//
// A folder is read by the walk that measured it (FolderWalk), so the disk
// holds what was measured: symbolic links inside a folder are kept as links
// (never followed); a folder met again below itself (a bind mount, a loop)
// and a pseudo file system (proc, sysfs, ...) are empty folders; any depth
// and any path length is read. A path of the list that is a link is taken
// through it, when the link is the user's own or its maker may read what it
// leads to (else the disk fails, naming it). Sockets, pipes and devices have no content on a disc and are
// left out.
#pragma once

#include "DiskPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <memory>

class MeasureProgress;

struct DiskFile {
    enum class Kind { Folder, File, SymLink };
    Kind kind = Kind::File;
    QString sourcePath;
    QString discPath;     // relative to the disk's root
    qint64 size = 0;      // a file's bytes as read now
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    qint64 mtime = 0, atime = 0, ctime = 0; // seconds
    QByteArray linkTarget; // of a symbolic link, as stored
    // A part of a file (wholeSize >= 0): size bytes from offset of the file,
    // which has wholeSize bytes.
    qint64 offset = 0;
    qint64 wholeSize = -1;
    // A file the writer makes itself (an index): these bytes, no original.
    std::shared_ptr<const QByteArray> content;

    bool isPart() const { return wholeSize >= 0; }
};

class DiskFileList {
public:
    // The contents in pre-order (a folder before what it holds), each folder's
    // entries in ascending byte order of their names. Empty with *error set
    // when an entry cannot be read, or when an entry's size now differs from
    // its measured size (the disk would no longer match its plan); the
    // message names the path. Empty with *error empty when progress, which
    // may be null, was cancelled.
    static QList<DiskFile> collect(const DiskPlan &plan, QString *error, MeasureProgress *progress = nullptr);

    // Sum of the files' sizes.
    static qint64 fileBytes(const QList<DiskFile> &files);
};
