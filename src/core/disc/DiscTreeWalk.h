// Captures what an element puts on a disc: every file below its folders with
// name and size, walked by FolderWalk, the walk that measures the element, so
// by its rules (links are not followed and count with their own length; a
// folder that cannot be read, a pseudo file system and a folder met before in
// the same path are empty; any depth). The captured files add up to the
// element's Bytes when nothing changed meanwhile.
#pragma once

#include "DiscTree.h"

#include <vector>

#include <QtGlobal>

class TElement;
struct TItem;

// The size a file path of an element takes on the disc: what the element
// measured for it, or its current length when it was never measured.
qint64 DiscFileSize(const TItem &item);

// Paths that were not found at the last lookup (Attributes 0) are left out.
// A file path takes the size the element measured for it (its Bytes), or its
// current length when it was never measured.
DiscTree CaptureDiscTree(const TElement &element);

// The trees of several elements, in their order, from one walk.
std::vector<DiscTree> CaptureDiscTrees(const std::vector<const TElement *> &elements);
