#include "ListSnapshot.h"

#include "PathIndex.h"

TListSnapshot TListSnapshot::of(const TElements &list)
{
    TListSnapshot s;
    s.m_elements.reserve(list.Items.size());
    for (const auto &e : list.Items)
        s.m_elements.push_back(*e);
    s.m_current = list.Current;
    s.m_sortMode = list.SortMode;
    return s;
}

bool TListSnapshot::sameContent(const TElements &list) const
{
    if (list.Items.size() != m_elements.size())
        return false;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const TElement &a = m_elements[i];
        const TElement &b = *list.Items[i];
        if (a.Checked != b.Checked || a.DiskNo != b.DiskNo || a.Deleted != b.Deleted || a.Items.size() != b.Items.size())
            return false;
        for (size_t k = 0; k < a.Items.size(); ++k)
            if (a.Items[k].Path != b.Items[k].Path || a.Items[k].Only != b.Items[k].Only)
                return false;
    }
    return true;
}

bool TListSnapshot::sameMeasures(const TElements &list) const
{
    if (!sameContent(list))
        return false;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const TElement &a = m_elements[i];
        const TElement &b = *list.Items[i];
        if (a.Bytes != b.Bytes || a.Missing != b.Missing || a.Unreadable != b.Unreadable)
            return false;
        for (size_t k = 0; k < a.Items.size(); ++k)
            if (a.Items[k].Bytes != b.Items[k].Bytes || a.Items[k].Attributes != b.Items[k].Attributes
                || a.Items[k].Name != b.Items[k].Name)
                return false;
    }
    return true;
}

void TListSnapshot::restoreTo(TElements &list) const
{
    list.Clear(); // also tells the list's path index that every path may have changed
    list.Items.reserve(m_elements.size());
    for (const TElement &e : m_elements)
        list.Items.push_back(std::make_unique<TElement>(e));
    list.Current = m_current < list.Count() ? m_current : list.Count() - 1;
    list.SortMode = m_sortMode;
    list.Stale = true;
    list.Distributable = false;
    list.CalcDisks();
}
