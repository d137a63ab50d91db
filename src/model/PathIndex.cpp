/*
 * Keeps the set of path keys, and the generation and Count it was last valid for.
 */
#include "PathIndex.h"

#include "CompareNoCase.h"
#include "Elements.h"

TPathKey PathKey(const QString &path)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return CollationKey(path);
#else
    return path;
#endif
}

PathIndex::PathIndex()
    : m_generation(std::make_shared<PathsGeneration>())
{
}

void PathIndex::sync(TElements &list)
{
    if (m_seenGeneration == m_generation->value && m_seenCount == list.Count())
        return;
    m_keys.clear();
    for (const auto &element : list.Items) {
        adopt(*element);
        for (const TItem &item : element->Items)
            m_keys.insert(PathKey(item.Path));
    }
    markCurrent(list);
}

void PathIndex::addElement(TElement &element, const TElements &list)
{
    adopt(element);
    for (const TItem &item : element.Items)
        m_keys.insert(PathKey(item.Path));
    markCurrent(list);
}

// For an element whose single key the caller has already worked out for contains().
void PathIndex::addKey(TElement &element, const TPathKey &key, const TElements &list)
{
    adopt(element);
    m_keys.insert(key);
    markCurrent(list);
}

void PathIndex::adopt(TElement &element)
{
    if (element.m_listPaths != m_generation)
        element.m_listPaths = m_generation;
}

// Call after the element is in list.Items, as Count is read here. It accepts the present
// generation unchecked, so an adder must sync() first or earlier changes would go unnoticed.
void PathIndex::markCurrent(const TElements &list)
{
    m_seenGeneration = m_generation->value;
    m_seenCount = list.Count();
}
