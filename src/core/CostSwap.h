// Lets a collating method run on costs instead of bytes: gives every element
// of positive size its cost as Bytes (and its bytes as SizeTie, so that of
// equal costs the larger data comes first) and the list the capacity, and puts the
// bytes, the list's own capacity and the disk table (rebuilt in bytes) back
// when it goes out of scope, also when the run ends with an exception.
#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

class TElement;
class TElements;

class CostSwap {
public:
    // costs in the list's order; elements of size 0 or less keep their Bytes.
    CostSwap(TElements &list, const std::vector<qint64> &costs, qint64 capacity);
    ~CostSwap();
    CostSwap(const CostSwap &) = delete;
    CostSwap &operator=(const CostSwap &) = delete;

private:
    TElements &m_list;
    qint64 m_capacity;
    std::vector<std::pair<TElement *, qint64>> m_bytes; // by element: the run reorders the list
};
