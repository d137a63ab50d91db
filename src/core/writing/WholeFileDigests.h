// The MD5 of every whole file that a disk holds parts of, read once for all
// the disks of a job: every disk's index names the whole file's MD5 beside
// its part. A file whose size differs from the one planned fails.
#pragma once

#include "DiskPlan.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class DiskWriteControl;

class WholeFileDigests {
public:
    explicit WholeFileDigests(DiskWriteControl &control) : m_control(control) {}

    // Reads the files of disk's parts not read yet; false with *error set
    // (error empty on cancel).
    bool readFor(const DiskPlan &disk, QString *error);
    // The MD5 of a file read, by its source path; empty when not read.
    QByteArray of(const QString &sourcePath) const { return m_md5s.value(sourcePath); }
    const QHash<QString, QByteArray> &all() const { return m_md5s; }

private:
    DiskWriteControl &m_control;
    QHash<QString, QByteArray> m_md5s;
};
