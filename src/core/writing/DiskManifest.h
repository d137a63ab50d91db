// The record of what went where on one disk: the checksum list (one line per
// file, `md5sum -c` format, paths relative to the disk's root) and the index
// (one line per entry, "original path -> path on the disk"). Names are
// written as the bytes the file system has for them, valid UTF-8 or not, so
// that md5sum finds every file.
#pragma once

#include "DiskPlan.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class DiskManifest {
public:
    void addFile(const QString &discPath, const QByteArray &md5);
    void addEntry(const QString &sourcePath, const QString &discPath);
    // After the entry of a part of a split file, the line that describes it:
    // "part 2 of 3 of NAME: bytes from OFFSET, whole file BYTES bytes, MD5 HEX".
    void addPart(const DiskEntry &entry, const QByteArray &wholeMd5);
    // The same for every entry of disk, the whole files' MD5s by source path.
    void addEntries(const DiskPlan &disk, const QHash<QString, QByteArray> &wholeMd5s);

    // The lines as md5sum writes them: "<32 hex digits>  <path>"; a path with
    // "\" or a line break is written with "\\" and "\n" and the line starts
    // with "\". Lines in the order the files were added.
    QByteArray checksumText() const;
    QByteArray indexText() const;

    static QByteArray checksumLine(const QString &discPath, const QByteArray &md5);

private:
    QByteArray m_checksums;
    QByteArray m_index;
};
