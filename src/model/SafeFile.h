// The ways the program creates and fills files, shared by every writer: the
// whole-file save (WholeFile.h), the disk writers and their checksum lists,
// indexes and burn lists.
//
// A file is always created new: O_CREAT|O_EXCL|O_NOFOLLOW, so that a link or
// anything else someone placed at the name is never opened, followed or
// truncated. Writes go straight to the kernel, every short write and every
// failing one is seen where it happens, and the data reach the disk (fsync)
// before the file counts as written.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace SafeFile {

// Opens path for writing as a new file (mode masked by the umask); -1 with
// errno set when anything is at the name already, a link included.
int createNew(const QByteArray &path, mode_t mode = 0666);

// Writes size bytes to fd, going on after short writes and EINTR. Empty on
// success, else the system's reason.
QString writeAll(int fd, const char *data, qint64 size);

// Writes bytes as the new file path, synced to the disk and closed. Empty
// on success; else the system's reason, and nothing is left at path (unless
// something else was there before, which is left alone).
QString writeNew(const QString &path, const QByteArray &bytes);

// The system's text for an errno value, never empty.
QString reason(int error);

} // namespace SafeFile
