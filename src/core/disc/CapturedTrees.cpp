/*
 * Caches one captured tree per element, keyed by the element's address, so entries must not
 * outlive the elements. captureAll fills the cache in one batch, treeOf adds what is lacking, and
 * take removes an entry.
 */
#include "CapturedTrees.h"

#include "DiscTreeWalk.h"
#include "Elements.h"

void CapturedTrees::captureAll(const TElements &list)
{
    m_trees.clear();
    std::vector<const TElement *> elements;
    for (const auto &e : list.Items)
        if ((e->Checked && e->Bytes > 0) || e->DiskNo > 0)
            elements.push_back(e.get());
    capture(elements);
}

void CapturedTrees::capture(const std::vector<const TElement *> &elements)
{
    std::vector<DiscTree> trees = CaptureDiscTrees(elements);
    // Tree i belongs to element i; a tree already held is replaced.
    for (size_t i = 0; i < elements.size(); ++i)
        m_trees[elements[i]] = std::move(trees[i]);
}

const DiscTree &CapturedTrees::treeOf(const TElement &element)
{
    auto it = m_trees.find(&element);
    if (it == m_trees.end())
        it = m_trees.emplace(&element, CaptureDiscTree(element)).first;
    return it->second;
}

DiscTree CapturedTrees::take(const TElement &element)
{
    auto node = m_trees.extract(&element);
    // The entry is gone afterwards, so a later treeOf captures the element anew.
    return node ? std::move(node.mapped()) : DiscTree();
}

const DiscTree *CapturedTrees::find(const TElement &element) const
{
    const auto it = m_trees.find(&element);
    return it == m_trees.end() ? nullptr : &it->second;
}
