// The file-system layer of the element model, over POSIX.
//
// Paths use the native separator "/". Names travel between the file system
// and the text through FileNameCodec.h, so a name that is not valid UTF-8
// keeps its bytes. Attribute bits follow FileAttributes.h:
// every entry that exists carries at least one bit.
//
// Symbolic links: a path the list holds is looked up through its link (the
// target's kind, size and permissions, plus faSymLink). Inside a folder that
// is measured, links are never followed; they count with their own length.
#pragma once

#include "FileAttributes.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One directory entry as the file system reports it.
struct TEntry {
    QString Name;            // the entry's own name, as stored
    quint32 Attributes = 0;  // never 0 for an entry that exists
    qint64 Size = 0;         // length of a file; 0 for a folder
};

// What TItem::FoundBytes keeps of an entry: a non-folder's length, -1 for a folder.
inline qint64 FoundBytesOf(const TEntry &entry)
{
    return entry.Attributes & faDirectory ? -1 : entry.Size;
}

// The single entry that path names. Not found: the path is empty, ends with
// "/", holds a zero character, names nothing, or is a link whose target is gone.
std::optional<TEntry> LookupEntry(const QString &path);

// The entry named name with what stat gave (for a link, of its target; isLink
// says it was one), as LookupEntry makes it.
TEntry EntryOfStat(const QString &name, const struct stat &st, bool isLink);

// Every entry directly inside folder, in the order the file system returns
// them, "." and ".." included; attributes as LookupEntry gives them for the
// joined path (a link to a folder carries faDirectory | faSymLink; a dangling
// link carries faSymLink with the link's own length). nullopt when the folder
// cannot be read.
std::optional<std::vector<TEntry>> EnumerateFolder(const QString &folder);

// path names an existing folder (through a link). A trailing "/" is allowed.
bool FolderExists(const QString &path);

// The sum of the lengths of all files below the folder, at any depth; folders
// add nothing, links count with their own length and are not followed, and a
// folder that cannot be read (gone, permission denied) counts 0. Each folder
// counts once, so the walk always ends; pseudo file systems (proc, sysfs, ...)
// count 0. FolderWalk.h gives the same measure with the folders that could
// not be read, progress and cancelling.
qint64 GetFolderSize(const QString &path);
