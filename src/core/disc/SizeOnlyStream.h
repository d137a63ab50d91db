// File contents for libisofs that have a length and nothing else: reading
// gives zeros. Lets an image be laid out and measured from sizes already
// known, without opening a single file.
#pragma once

#include <QtGlobal>

struct iso_stream;

// A new stream of size bytes with one reference, which iso_tree_add_new_file
// takes over. Every stream has its own identity, so libisofs never merges two
// of them into one copy of the data. nullptr when memory runs out.
iso_stream *NewSizeOnlyStream(qint64 size);
