/*
 * Stores a tree as one vector whose nodes link to each other by index, so the links stay valid
 * when the vector grows.
 */
#include "DiscTree.h"

#include <utility>

int DiscTree::add(int parent, QByteArray name, qint64 size, bool folder)
{
    const int index = int(m_nodes.size());
    TDiscNode n;
    n.Name = std::move(name);
    n.Size = folder ? 0 : size;
    n.Folder = folder;
    // This reference may point into m_nodes, so head must be updated before push_back, which can
    // move the nodes.
    int &head = parent < 0 ? m_firstTop : m_nodes[size_t(parent)].FirstChild;
    n.NextSibling = head;
    head = index;
    m_nodes.push_back(std::move(n));
    return index;
}

qint64 DiscTree::dataBytes() const
{
    qint64 sum = 0;
    for (const TDiscNode &n : m_nodes)
        sum += n.Size;
    return sum;
}
