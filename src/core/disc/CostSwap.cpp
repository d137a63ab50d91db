#include "CostSwap.h"

#include "Elements.h"

CostSwap::CostSwap(TElements &list, qint64 capacity)
    : m_list(list), m_capacity(list.DiskCapacity)
{
    list.DiskCapacity = capacity;
}

void CostSwap::setCost(TElement &element, qint64 cost)
{
    if (element.Bytes <= 0)
        return;
    element.SizeTie = element.Bytes;
    element.Bytes = cost;
}

CostSwap::~CostSwap()
{
    // SizeTie is 0 outside a swap, and the bytes of a swapped element are
    // above 0: the run may reorder the list, never change its members.
    for (const auto &e : m_list.Items) {
        if (e->SizeTie > 0) {
            e->Bytes = e->SizeTie;
            e->SizeTie = 0;
        }
    }
    m_list.DiskCapacity = m_capacity;
    m_list.CalcDisks();
}
