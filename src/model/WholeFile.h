// The one way the program saves a file the user named: whole or not at all.
//
// The bytes go to a temporary file created new beside the file (SafeFile.h),
// written without a buffer so that every failing write is seen where it
// happens, synced, and only then renamed over the file. On any failure the
// file keeps its previous bytes and the temporary file is removed.
//
// What the name is decides how it is saved:
// - a regular file or nothing: as above;
// - a symbolic link: the file it leads to is saved that way in its own
//   folder, and the link stays a link;
// - a device or a FIFO (/dev/null, /dev/stdout into a pipe): written
//   directly, never replaced;
// - a folder or a socket: refused, never replaced.
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to fileName. Returns an empty text on success, otherwise the
// system's reason ("No space left on device", "Permission denied", ...), never
// empty and never "Unknown error". The callers build their own messages around
// it, so that every writer keeps its wording.
QString WriteWholeFile(const QString &fileName, const QByteArray &bytes);

// The bytes of fileName, read whole. Throws TFileError "Cannot open file"
// naming shownName, with the system's reason, when it cannot be opened or
// read.
QByteArray ReadWholeFile(const QString &fileName, const QString &shownName);
