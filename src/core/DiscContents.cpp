/*
 * Keeps one DiscTree per element, keyed by the element's address. captureAll starts afresh, which
 * ends references handed out before; treeOf reads a missing tree on demand, while find only looks.
 */
#include "DiscContents.h"

#include "DiscTreeWalk.h"
#include "Elements.h"

void DiscContents::captureAll(const TElements &list)
{
    m_trees.clear();
    // An element with a DiskNo above 0 is read even when unchecked or of size 0.
    for (const auto &e : list.Items)
        if ((e->Checked && e->Bytes > 0) || e->DiskNo > 0)
            m_trees[e.get()] = CaptureDiscTree(*e);
}

const DiscTree &DiscContents::treeOf(const TElement &element)
{
    auto it = m_trees.find(&element);
    if (it == m_trees.end())
        it = m_trees.emplace(&element, CaptureDiscTree(element)).first;
    return it->second;
}

const DiscTree *DiscContents::find(const TElement &element) const
{
    const auto it = m_trees.find(&element);
    return it == m_trees.end() ? nullptr : &it->second;
}
