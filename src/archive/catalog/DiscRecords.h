// Makes the catalog's record of a disc: from a disc, image or folder being
// added (catalog-add), and from a disk the writer has just finished.
#pragma once

#include "CatalogRecords.h"
#include "DiscIndex.h"
#include "DiskWriteTypes.h"

class Catalog;
class DiscSource;

class DiscRecords {
public:
    // "PHOTOS_01" -> set "PHOTOS", number 1; a parity image "PHOTOS_P1" ->
    // set "PHOTOS", number 0; a volume ID without "_<digits>" at its end is a
    // set of its own, number 0.
    static void splitVolumeId(const QString &volumeId, QString *setLabel, int *number);

    // The record of a disc read from its image, device or folder. Originals
    // come from the index beside an image (disk01-index.txt, as the writer
    // leaves it) when there is one. checksums: read every file for its MD5
    // where the disc records none (a folder). Throws CatalogError.
    // A disc that carries its own index (DiscIndex.h) takes each file's
    // original, time and MD5 from it (where the file has the index's size),
    // so its rows are those recorded while it was written; the index's own
    // files are no rows.
    static CatalogDisc fromSource(const DiscSource &source, bool checksums);

    // The other discs of the set whose indexes source carries (the discs
    // written before it), Indexed, in the order of their numbers; empty
    // when it carries none. An image's index names its session MD5, so the
    // disc read itself later is the same disc of the catalog, with the same
    // rows. Throws CatalogError when an index cannot be read.
    static QList<CatalogDisc> setFromIndex(const DiscSource &source);

    // The disc's own index as it carries it, with what its image says of
    // itself (date, size, session MD5), for the later discs of its set;
    // false when it carries none. Throws CatalogError.
    static bool ownIndex(const DiscSource &source, DiscIndexDisc *index);

    // The record of a disk that the writer reports Verified (image, folder)
    // or Written (a burn list: "listed"). medium: the plan's, or empty.
    // Throws CatalogError when the image cannot be read back.
    static CatalogDisc fromWritten(const DiskWriteResult &result, const QString &medium);

    // Which disc of the catalog a disc being checked is, and how that was
    // told.
    struct Identified {
        enum class By { None, VolumeId, SessionMd5, Files };
        qint64 id = 0;       // 0: none
        By by = By::None;
        QString volumeId;    // the disc's, as the catalog has it
        qint64 written = 0;
        int sameVolumeId = 0; // discs of the catalog with the found disc's volume ID
    };

    // The disc of the catalog that source is: the only one of its volume ID;
    // of several (sets of one label), the one of its session MD5, else the
    // one with the most files of the same path and size. With none of its
    // volume ID, a folder is the disc with the most of its files (path and
    // size, then path) that shares at least half of the disc's own paths: a
    // damaged disc is still known.
    static Identified identify(const Catalog &catalog, const DiscSource &source);

    // Which of several discs of one volume ID a check took, for the user;
    // empty when the volume ID named one disc or none.
    static QString identifiedText(const Identified &disc);
};
