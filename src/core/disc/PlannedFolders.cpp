/*
 * Indexes the planned folders by path, each entry pairing a captured tree with the folder's top
 * node. Entries from one element share its tree, which lives as long as any of them.
 */
#include "PlannedFolders.h"

#include "CapturedTrees.h"
#include "Elements.h"
#include "FileAttributes.h"

#include <vector>

std::shared_ptr<const PlannedFolders> PlannedFolders::take(const TElements &list, CapturedTrees &contents)
{
    auto planned = std::make_shared<PlannedFolders>();
    for (const auto &element : list.Items) {
        std::vector<const TItem *> captured; // the paths that have a top node, in the order they were added
        bool hasFolder = false;
        for (const TItem &item : element->Items) {
            if (item.Attributes == 0)
                continue;
            captured.push_back(&item);
            hasFolder = hasFolder || (item.Attributes & faDirectory);
        }
        if (!hasFolder || !contents.find(*element))
            continue;
        auto tree = std::make_shared<const DiscTree>(contents.take(*element));
        // Top nodes are kept in the reverse order of their paths.
        std::vector<int> tops;
        // Inserting at the front restores path order: nodes C, B, A become A, B, C, so tops[i]
        // belongs to captured[i].
        for (int top = tree->firstTop(); top >= 0; top = tree->node(top).NextSibling)
            tops.insert(tops.begin(), top);
        // With unequal counts the pairing by position could name the wrong folder, so the element
        // gets no entries.
        if (tops.size() != captured.size())
            continue;
        for (size_t i = 0; i < tops.size(); ++i)
            if (captured[i]->Attributes & faDirectory)
                planned->m_byPath.insert(captured[i]->Path, TPlannedFolder{tree, tops[i]});
    }
    return planned;
}
