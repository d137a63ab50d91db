// The set of all item paths of one element list, keyed by collation key, so
// that "is this path already in the list?" (Add, AddFromFolder) costs a hash
// lookup instead of a collator call per item.
//
// The index is rebuilt lazily. Every operation that can change the paths an
// element holds (TElement's Clear, SetItemCount, SetPaths, SetFromEntry and the
// writable GetItem) advances a process-wide generation number; the index is
// trusted only while that number and the list's Count are what they were when
// the index last saw the list. Code that rewrites TItem::Path through the
// public Items arrays without any of those calls must call touchItems().
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class TElement;
class TElements;

// Marks every PathIndex out of date.
void touchItems();

class PathIndex {
public:
    // Brings the index up to date with list when it may have changed behind it.
    void sync(const TElements &list);
    bool contains(const QByteArray &key) const { return m_keys.contains(key); }
    // Records the paths of an element just added through the index's owner;
    // the index stays current for list afterwards.
    void addElement(const TElement &element, const TElements &list);
    void addKey(const QByteArray &key, const TElements &list);

private:
    void markCurrent(const TElements &list);

    QSet<QByteArray> m_keys;
    quint64 m_generation = 0;
    int m_count = -1;
};
