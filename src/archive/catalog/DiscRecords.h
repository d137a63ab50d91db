// Makes the catalog's record of a disc: from a disc, image or folder being
// added (catalog-add), and from a disk the writer has just finished.
#pragma once

#include "CatalogRecords.h"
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
    static CatalogDisc fromSource(const DiscSource &source, bool checksums);

    // The record of a disk that the writer reports Verified (image, folder)
    // or Written (a burn list: "listed"). medium: the plan's, or empty.
    // Throws CatalogError when the image cannot be read back.
    static CatalogDisc fromWritten(const DiskWriteResult &result, const QString &medium);

    // The disc of the catalog that source is: by volume ID, else (a folder)
    // the disc sharing the most paths with it, at least half of its own.
    // 0 when none.
    static qint64 identify(const Catalog &catalog, const DiscSource &source);
};
