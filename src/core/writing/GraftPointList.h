// The burn list of one disk: one graft point per entry, "discPath=sourcePath",
// as `xorriso -as mkisofs -graft-points -path-list FILE` and `genisoimage
// -graft-points -path-list FILE` read it. A folder's graft point brings its
// whole tree.
#pragma once

#include "DiskPlan.h"

#include <QByteArray>
#include <QString>

class GraftPointList {
public:
    // text with "\" written "\\" and "=" written "\=", the two characters
    // that graft points give a meaning.
    static QString escape(const QString &text);

    // The list with every name as the bytes the file system has for it (UTF-8
    // where it is valid), each line ended by "\n". Empty and *error set (naming
    // the path) when a path holds a line break, which no list line can carry.
    static QByteArray text(const DiskPlan &plan, QString *error);
};
