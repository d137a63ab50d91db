// The index a disc carries inside it, in the folder disc-index/ at its root:
// for the disc itself and for every disc of its set written before it in the
// same run, two files named by the disc's volume ID:
//
// - PHOTOS_01.txt, for a person on any computer: a line naming the disc, then
//   per file "MD5  SIZE  PATH" (path on the disc; a path holding "\" or a line
//   break written as md5sum writes it, with "\\" and "\n" and a leading "\");
// - PHOTOS_01.tsv, for a program: a first line
//   "tessapart disc index 1 TAB VOLUME-ID TAB NUMBER TAB WRITTEN TAB IMAGE-BYTES
//   TAB SESSION-MD5" (the last three 0, 0 and empty on the disc itself, which
//   cannot know them while it is made; known on the later discs), then per
//   file "MD5 TAB SIZE TAB MTIME TAB PATH TAB ORIGINAL", names as the bytes
//   the file system has, "\" TAB, line feed and carriage return written as
//   "\\", "\t", "\n" and "\r".
//
// So the last disc of a set describes the whole set.
#pragma once

#include "DiskWriteTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

struct DiscIndexDisc {
    QString volumeId;
    int number = 0;
    qint64 written = 0;     // seconds; 0 when not known
    qint64 imageBytes = 0;  // 0 when not known (a folder, or the disc itself)
    QByteArray sessionMd5;  // 16 bytes; empty when not known
    QList<WrittenFile> files;
};

class DiscIndex {
public:
    static QString folderName(); // "disc-index"
    static QString textName(const QString &volumeId);  // "disc-index/PHOTOS_01.txt"
    static QString tableName(const QString &volumeId); // "disc-index/PHOTOS_01.tsv"

    static QByteArray text(const DiscIndexDisc &disc);
    static QByteArray table(const DiscIndexDisc &disc);
    // The disc a table describes; false when bytes are no such table.
    static bool parseTable(const QByteArray &bytes, DiscIndexDisc *disc);

    // At most the bytes the two files take per file of original path
    // `original` (whatever its place and name on the disc: a clash suffix, a
    // part's number), and at most the bytes each disc adds to its own
    // index and to the set's on a disc beyond its files' lines (in an image:
    // with its files' last sectors and records).
    static qint64 boundPerFile(const QByteArray &original);
    static qint64 boundPerDisc(bool image);
};
