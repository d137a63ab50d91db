// What one element puts on a disc: its files and folders by name and size,
// nothing read from them. The top-level nodes are the element's paths; a
// folder holds its whole tree below.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

struct TDiscNode {
    QByteArray Name;      // the entry's name as the file system stores it (bytes, normally UTF-8)
    qint64 Size = 0;      // length of a file (a link counts with its own length); 0 for a folder
    bool Folder = false;
    int FirstChild = -1;  // index into the tree's nodes; -1 none
    int NextSibling = -1; // -1 for the last child (or the last top-level node)
};

class DiscTree {
public:
    // Adds a node under parent (-1: a top-level node) and returns its index.
    // Siblings are kept in the reverse order of adding.
    int add(int parent, QByteArray name, qint64 size, bool folder);

    const std::vector<TDiscNode> &nodes() const { return m_nodes; }
    const TDiscNode &node(int i) const { return m_nodes[size_t(i)]; }
    int firstTop() const { return m_firstTop; }
    bool isEmpty() const { return m_nodes.empty(); }

    // Sum of the files' sizes: the element's Bytes when nothing changed since it was measured.
    qint64 dataBytes() const;

private:
    std::vector<TDiscNode> m_nodes;
    int m_firstTop = -1;
};
