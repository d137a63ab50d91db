// What the catalog holds: discs, the files on them, their checks, and what a
// find returns. Names are text as FileNameCodec holds them (every byte of a
// name kept); dates are seconds since the epoch, UTC.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

struct CatalogFile {
    QString path;      // on the disc, relative to its root, "/" between names
    QString original;  // where it was read from when written; empty when unknown
    qint64 size = 0;
    qint64 mtime = 0;
    QByteArray md5;    // 16 bytes; empty when not known
    bool operator==(const CatalogFile &) const = default;
};

struct CatalogDisc {
    // How the disc came into the catalog.
    static constexpr const char *Verified = "verified"; // written, read back, every file matched
    static constexpr const char *Listed = "listed";     // a burn list: its burning was not seen
    static constexpr const char *Added = "added";       // read from a disc, image or folder
    // Known from the index a later disc of its set carries (DiscIndex.h),
    // not read itself.
    static constexpr const char *Indexed = "indexed";

    qint64 id = 0;        // in the catalog; 0 before it is recorded
    QString setLabel;     // the set's label ("PHOTOS"), or the volume ID of a disc of no set
    int number = 0;       // in its set, 1 and up; 0 when not known
    QString volumeId;     // identifies the disc in the catalog: recording it again replaces it
    QString medium;       // "BD-R 25 GB", empty when planned in bytes
    QString form;         // "image", "folder", "list" or "disc"
    QString status;       // Verified, Listed, Added or Indexed
    qint64 written = 0;
    qint64 imageBytes = 0;  // the image's bytes; 0 for a folder or list
    QByteArray sessionMd5;  // 16 bytes recorded in the image; empty when none
    qint64 fileCount = 0;   // filled from files when recorded
    qint64 bytes = 0;       // the files' bytes, same
    qint64 checked = 0;     // the last check; 0: never
    qint64 checkBad = 0;    // files found bad by the last check
    QList<CatalogFile> files; // filled when recorded, and by Catalog::filesOf
};

struct CatalogMatch {
    QString setLabel;
    int number = 0;
    QString volumeId;
    qint64 written = 0;
    QString path;
    QString original;
    qint64 size = 0;
    QByteArray md5;
};

// One bad file of a check: missing, unreadable, another size, another MD5.
struct CatalogBadFile {
    QString path;
    QString reason;
};

struct CatalogCheck {
    qint64 checked = 0;       // when
    qint64 filesRead = 0;
    QList<CatalogBadFile> bad;
};

// One file a disc holds safely (Catalog::holdings): views of the query's
// row. original holds the name's bytes as the file system has them.
struct CatalogHolding {
    QByteArrayView original;
    qint64 size = 0;
    qint64 mtime = 0;
    QByteArrayView md5;      // 16 bytes; empty when not known
    QByteArrayView volumeId; // the disc's
};
