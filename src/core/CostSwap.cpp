/*
 * Saves every element's Bytes beside its pointer and then swaps in the costs; the destructor
 * undoes this by pointer, so the elements must outlive the object.
 */
#include "CostSwap.h"

#include "Elements.h"

CostSwap::CostSwap(TElements &list, const std::vector<qint64> &costs, qint64 capacity)
    : m_list(list), m_capacity(list.DiskCapacity)
{
    m_bytes.reserve(list.Items.size());
    for (size_t i = 0; i < list.Items.size(); ++i) {
        TElement &e = *list.Items[i];
        m_bytes.emplace_back(&e, e.Bytes);
        if (e.Bytes > 0) {
            e.SizeTie = e.Bytes;
            e.Bytes = costs[i];
        }
    }
    list.DiskCapacity = capacity;
}

CostSwap::~CostSwap()
{
    for (const auto &[e, bytes] : m_bytes) {
        e->Bytes = bytes;
        e->SizeTie = 0;
    }
    m_list.DiskCapacity = m_capacity;
    // Comes last because the disk table is rebuilt from the restored bytes and capacity.
    m_list.CalcDisks();
}
