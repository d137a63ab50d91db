// The rows a find in the catalog shows: the parts of a file split across
// discs (NAME.001, NAME.002, ... on the discs of one set) become one row for
// the whole file, at the place of its first part found.
//
// A catalogued file is taken for a part when its name is NAME.NNN and its
// original path names the whole file (it ends in NAME's own name, as the
// writer's index records a part). A file of such a name whose original is
// unknown or named so itself (an archiver's volume) stays a row of its own.
#pragma once

#include "CatalogRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FoundPart {
    int number = 0;
    QString volumeId; // the disc that holds it
};

struct FoundRow {
    CatalogMatch match;     // a split file: its first part's, with path NAME and the parts' bytes as size
    QList<FoundPart> parts; // empty: a file of its own; else the parts found, by number

    bool isSplit() const { return !parts.isEmpty(); }
    // The discs of the parts, in the parts' order, each once.
    QStringList discs() const;
};

QList<FoundRow> GroupSplitParts(const QList<CatalogMatch> &matches);
