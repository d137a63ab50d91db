// The set of all item paths of one element list, so that "is this path already
// in the list?" (Add, AddFromFolder) costs a hash lookup per path.
//
// Two paths are the same entry when they name the same file: on a file system
// that tells case apart (Linux) they must be equal character for character,
// so "photo.JPG" and "photo.jpg" are both kept; on Windows and macOS, whose
// file systems ignore case, they compare as CompareNoCase does.
//
// The list keeps its index valid itself. The list and every element it has
// taken in share one PathsGeneration; the list's own membership operations and
// every element operation that can change paths (Clear, SetItemCount,
// SetPaths, SetPathList, SetFromEntry, the writable GetItem) advance it. The
// index is rebuilt, taking in every element, only when that number or the
// list's Count differ from what it last saw, so a list that only grows by Add
// or AddFromFolder never rebuilds it. Elements put into the public Items array
// directly are taken in at the next rebuild, which a change of Count causes.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class TElement;
class TElements;

// Advanced whenever the paths held by one list may have changed.
struct PathsGeneration {
    quint64 value = 1;
};

// The lookup key of a path under the rule above. Where case counts it is the
// path itself, sharing the item's text, so that the index costs no second
// copy of every path; elsewhere the path's collation key.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
using TPathKey = QByteArray;
#else
using TPathKey = QString;
#endif
TPathKey PathKey(const QString &path);

class PathIndex {
public:
    PathIndex();

    // Marks the index out of date after the list changed its membership.
    void invalidate() { ++m_generation->value; }
    // Brings the index up to date with list when it may have changed behind
    // it; takes in every element of list.
    void sync(TElements &list);
    bool contains(const TPathKey &key) const { return m_keys.contains(key); }
    // Records the paths of an element just appended by the index's owner and
    // takes the element in; the index stays current for list afterwards.
    void addElement(TElement &element, const TElements &list);
    void addKey(TElement &element, const TPathKey &key, const TElements &list);

private:
    void adopt(TElement &element);
    void markCurrent(const TElements &list);

    std::shared_ptr<PathsGeneration> m_generation;
    QSet<TPathKey> m_keys;
    quint64 m_seenGeneration = 0;
    int m_seenCount = -1;
};
