// The captured trees of the elements of one list, so that planning with
// on-disc sizes and measuring the planned disks walk every folder once.
#pragma once

#include "DiscTree.h"

#include <unordered_map>
#include <vector>

class TElement;
class TElements;

class CapturedTrees {
public:
    // Captures every element that is or can be on a disk: checked ones of
    // positive size and those fixed to a disk (DiskNo above 0). Elements
    // captured before are captured again.
    void captureAll(const TElements &list);
    // Captures these elements (again), all in one walk.
    void capture(const std::vector<const TElement *> &elements);

    // The tree of element, captured now when it was not captured before.
    const DiscTree &treeOf(const TElement &element);
    // nullptr when element was not captured.
    const DiscTree *find(const TElement &element) const;
    // Moves the captured tree of element out (empty when it was not captured).
    DiscTree take(const TElement &element);

    void clear() { m_trees.clear(); }

private:
    std::unordered_map<const TElement *, DiscTree> m_trees;
};
