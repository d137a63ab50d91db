// Reads a written image back with libisofs and checks it against the plan:
// every file of the disk is there with its size, and the bytes the image
// holds for it give the MD5 that libisofs recorded while it read the
// original. The image is read once, in large blocks.
#pragma once

#include "DiskFileList.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class DiskWriteControl;

class ImageVerifier {
public:
    explicit ImageVerifier(DiskWriteControl &control) : m_control(control) {}

    // true when every file matches; then md5s holds each file's MD5 by disc
    // path. false with *error naming the first file that differs (or the
    // reason the image cannot be read), or when cancelled (error empty).
    // indexInside: the files of the disc's index folder (DiscIndex.h) the
    // image holds beyond files are read and checked as well.
    bool verify(const QString &imagePath, const QList<DiskFile> &files, QHash<QString, QByteArray> *md5s,
                QString *error, bool indexInside = false);

private:
    DiskWriteControl &m_control;
};
