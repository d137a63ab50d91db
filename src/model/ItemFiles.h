// The files a folder item holds this time, when it holds only some of what
// lies below it (the new and changed files of an archived folder). Each is a
// path relative to the item's folder, "/" between names, as FileNameCodec
// holds names; the folders on the way are implied. Shared, never changed once
// made: an element copied for undo shares it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

struct TItemFiles {
    std::vector<QString> Files; // sorted, no duplicates
};

// The bytes the files take now, each looked up without following a link (a
// link counts with its own length, as measuring counts it); a file not found
// counts 0.
qint64 ItemFilesBytes(const QString &folder, const TItemFiles &files);
