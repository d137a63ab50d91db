// Captures what an element puts on a disc: every file below its folders with
// name and size, by the rules the element's measuring follows (links are not
// followed and count with their own length; a folder that cannot be read is
// empty; a folder already
// open higher up the same branch is not entered again), so the captured
// files add up to the element's Bytes when nothing changed meanwhile.
#pragma once

#include "DiscTree.h"

class TElement;

// Paths that were not found at the last lookup (Attributes 0) are left out.
// A file path takes the size the element measured for it (its Bytes), or its
// current length when it was never measured.
DiscTree CaptureDiscTree(const TElement &element);
