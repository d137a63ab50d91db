// Files of a parity job in the set's folder: made new (never through a
// link, never over anything), synced, and only then given their names.
#pragma once

#include <QString>

class ParityFiles {
public:
    // A new, empty file ".<name>.XXXXXX.tmp" in folder, open for reading and
    // writing; -1 with *error when none can be made. *path gets its path.
    static int createTemporary(const QString &folder, const QString &name, QString *path, QString *error);

    // Syncs and closes fd; false with *error (naming path) when either fails.
    static bool finish(int fd, const QString &path, QString *error);

    // Renames from to to. With replace, to may be a regular file, which is
    // replaced; never a folder, link, device or FIFO. Without, to must not
    // exist. false with *error otherwise.
    static bool place(const QString &from, const QString &to, bool replace, QString *error);

    // Removes path when it exists (a file this job made).
    static void remove(const QString &path);
};
