// Writes one disk as a folder: its tree of folders, with hard links to the
// originals where the folder is on their file system, symbolic links to them
// where it is not, and copies only when asked. Symbolic links of the
// originals' trees are made again as they are. Reads every original once,
// for its MD5 (and its copy).
#pragma once

#include "DiskFileList.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class DiskWriteControl;
class HeldFolder;

class DiskFolderWriter {
public:
    explicit DiskFolderWriter(DiskWriteControl &control) : m_control(control) {}

    // Makes folderPath (which must not exist) and fills it. Checks the free
    // space first, for the folder and besideBytes more (the files beside it). true when complete, with each file's MD5 in md5s by disc
    // path; false with *error set, or on cancel (error empty). On false the
    // folder is removed again.
    bool write(const QList<DiskFile> &files, const QString &folderPath, bool copies, qint64 besideBytes,
               QHash<QString, QByteArray> *md5s, QString *error);

    // Bytes the folder takes on its file system, as a bound.
    static qint64 spaceNeeded(const QList<DiskFile> &files, bool copies);

private:
    static bool makeParents(HeldFolder &root, const QString &folderPath, const QString &discPath,
                            QSet<QString> &folders, QString *error);
    bool fill(const QList<DiskFile> &files, const QString &folderPath, bool copies, QHash<QString, QByteArray> *md5s,
              QString *error);

    DiskWriteControl &m_control;
};
