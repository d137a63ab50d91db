// What a single-threaded FolderWalk reports as it goes, for a caller that
// wants the tree it measures and not only the sums: the calls follow the
// depth-first walk, so a folder's entries come between its beginFolder and
// endFolder, its files before its subfolders. Names are the bytes the file
// system stores.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

class FolderWalkVisitor {
public:
    virtual ~FolderWalkVisitor() = default;

    // The measured path of that index is walked now; what follows, up to the
    // next beginPath, lies in it. Called for a path that is no folder too.
    virtual void beginPath(size_t index) = 0;
    // A subfolder of the folder walked now. A folder that is not walked (seen
    // before in this path, a pseudo file system, not readable) is ended at once.
    virtual void beginFolder(const QByteArray &name) = 0;
    virtual void endFolder() = 0;
    // A non-folder with the length it counts with.
    virtual void file(const QByteArray &name, qint64 size) = 0;
    // The same with its modification time (seconds), for a visitor that
    // needs it; by default file().
    virtual void timedFile(const QByteArray &name, qint64 size, qint64 mtime)
    {
        Q_UNUSED(mtime);
        file(name, size);
    }
};
