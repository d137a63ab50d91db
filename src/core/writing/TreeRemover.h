// Removes a folder with everything below it, at any depth and path length,
// holding one descriptor at a time. Links are removed, never followed; what
// they point to stays.
#pragma once

#include <QString>

class TreeRemover {
public:
    // true when path is gone (or was never there); a file or link at path is
    // removed too. On failure what could be removed is, and *error names the
    // first entry that stayed.
    static bool remove(const QString &path, QString *error = nullptr);
};
