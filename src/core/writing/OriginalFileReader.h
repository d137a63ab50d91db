// Reads one original file once: its MD5 and, when asked, a copy. The file
// must still have the size it had when the disk's contents were collected;
// otherwise the message names it. Counts its bytes in the control and answers
// a cancel within one block (1 MiB).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DiskWriteControl;
struct DiskFile;

class OriginalFileReader {
public:
    explicit OriginalFileReader(DiskWriteControl &control);

    // The MD5 of path's bytes (copied to copyFd unless it is -1). false with
    // *error set, or on cancel (error empty). copyName names copyFd in messages.
    bool read(const QString &path, qint64 size, int copyFd, const QString &copyName, QByteArray *md5, QString *error);
    // The same for a file of a disk: a part reads its bytes of the file, which
    // must have the whole size it had when collected.
    bool read(const DiskFile &file, int copyFd, const QString &copyName, QByteArray *md5, QString *error);

private:
    // size bytes from offset; wholeSize -1: the file must have size bytes.
    bool readRange(const QString &path, qint64 offset, qint64 size, qint64 wholeSize, int copyFd,
                   const QString &copyName, QByteArray *md5, QString *error);

    DiskWriteControl &m_control;
    QByteArray m_block;
};
