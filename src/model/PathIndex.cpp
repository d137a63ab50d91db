#include "PathIndex.h"

#include "CompareNoCase.h"
#include "Elements.h"

namespace {
// Starts at 1 so that a fresh index (generation 0) is never taken as current.
quint64 g_itemsGeneration = 1;
} // namespace

void touchItems()
{
    ++g_itemsGeneration;
}

void PathIndex::sync(const TElements &list)
{
    if (m_generation == g_itemsGeneration && m_count == list.Count())
        return;
    m_keys.clear();
    for (const auto &element : list.Items)
        for (const TItem &item : element->Items)
            m_keys.insert(CollationKey(item.Path));
    markCurrent(list);
}

void PathIndex::addElement(const TElement &element, const TElements &list)
{
    for (const TItem &item : element.Items)
        m_keys.insert(CollationKey(item.Path));
    markCurrent(list);
}

void PathIndex::addKey(const QByteArray &key, const TElements &list)
{
    m_keys.insert(key);
    markCurrent(list);
}

void PathIndex::markCurrent(const TElements &list)
{
    m_generation = g_itemsGeneration;
    m_count = list.Count();
}
