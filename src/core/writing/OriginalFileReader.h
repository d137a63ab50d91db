// Reads one original file once: its MD5 and, when asked, a copy. The file
// must still have the size it had when the disk's contents were collected;
// otherwise the message names it. Counts its bytes in the control and answers
// a cancel within one block (1 MiB).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DiskWriteControl;

class OriginalFileReader {
public:
    explicit OriginalFileReader(DiskWriteControl &control);

    // The MD5 of path's bytes (copied to copyFd unless it is -1). false with
    // *error set, or on cancel (error empty). copyName names copyFd in messages.
    bool read(const QString &path, qint64 size, int copyFd, const QString &copyName, QByteArray *md5, QString *error);

private:
    DiskWriteControl &m_control;
    QByteArray m_block;
};
