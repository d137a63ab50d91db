// Attribute bits of a directory entry, in the layout the element list stores
// in TItem::Attributes. The file-system layer (FileSystem.h) derives them from
// POSIX file modes. An entry that exists never has 0: 0 means "not found".
#pragma once

#include <QtGlobal>

constexpr quint32 faReadOnly = 0x01;  // nobody has write permission
constexpr quint32 faHidden = 0x02;    // the name starts with "."
constexpr quint32 faDirectory = 0x10;
constexpr quint32 faNormal = 0x80;    // a plain file, given only when no other bit is set
constexpr quint32 faSymLink = 0x400;  // the entry is a symbolic link (its other bits describe the target)
