// Writes one disk as an ISO image with libisofs (options of
// DiscImageFormat), from the contents DiskFileList collected.
//
// The image is written to partPath and left there complete; the job renames
// it once it is verified. On failure or cancel the partial file is removed.
// Names go into the image as the bytes they are (Rock Ridge); Joliet, which
// needs UCS-2, gets libisofs's substitute for a name that is not UTF-8.
// Runs on the caller's thread; libisofs adds one thread of its own while the
// image is made.
#pragma once

#include "DiskFileList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class DiskWriteControl;

class DiskImageWriter {
public:
    explicit DiskImageWriter(DiskWriteControl &control) : m_control(control) {}

    // Every time the image records of itself (its volume dates, its root
    // folder's times) set to secs since the epoch instead of the moment of
    // writing: the same files with the same times then give the same bytes
    // whenever the image is made again.
    void setFixedTime(qint64 secs) { m_fixedTime = secs; }

    // Hashes the image's bytes as they are written: imageMd5() then gives
    // their MD5 (32 hex digits) after a complete write().
    void setHashImage(bool on) { m_hashImage = on; }
    QByteArray imageMd5() const { return m_imageMd5; }

    // The exact size of the image of files in bytes; -1 with *error set when
    // the tree cannot be made.
    qint64 measure(const QList<DiskFile> &files, const QString &volumeId, QString *error);

    // Writes the image as the new file partPath (never through anything
    // already at that name). Before any byte is written, checks that the
    // folder of partPath has room for it and besideBytes more (the files that
    // go beside it). true when complete and synced; false with *error set
    // (naming the file where one is at fault) or when cancelled.
    bool write(const QList<DiskFile> &files, const QString &volumeId, const QString &partPath, qint64 besideBytes,
               QString *error);

private:
    DiskWriteControl &m_control;
    std::optional<qint64> m_fixedTime;
    bool m_hashImage = false;
    QByteArray m_imageMd5;
};
