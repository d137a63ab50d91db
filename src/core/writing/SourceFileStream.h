// The contents of one original file as libisofs reads it into an image.
//
// Reads the file in large blocks (libisofs asks for 2 KiB at a time), adds
// what it delivered to the control's byte count, names the file as the
// control's current file, and answers a cancel at the next block. A file
// whose size differs from the size planned, when it is opened or while it is
// read, fails the control with a message naming it; the stream then reports
// a read error and the image is abandoned.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <sys/types.h>

#include <libisofs/libisofs.h> // needs the two above

class DiskWriteControl;

class SourceFileStream {
public:
    // A new stream with one reference, which iso_tree_add_new_file takes.
    // serial tells the streams of one image apart (libisofs shares the
    // contents of streams with equal ids).
    // A part of a file (wholeSize >= 0) gives size bytes from offset of the
    // file, which must have wholeSize bytes.
    static IsoStream *create(const QString &path, qint64 size, quint64 serial, DiskWriteControl *control,
                             qint64 offset = 0, qint64 wholeSize = -1);
};
