// Lets a collating method run on costs instead of bytes: gives the list the
// capacity and every element of positive size, through setCost, its cost as
// Bytes (and its bytes as SizeTie, so that of equal costs the larger data
// comes first), and puts the bytes, the list's own capacity and the disk
// table (rebuilt in bytes) back when it goes out of scope, also when the run
// ends with an exception.
#pragma once

#include <QtGlobal>

class TElement;
class TElements;

class CostSwap {
public:
    CostSwap(TElements &list, qint64 capacity);
    ~CostSwap();
    CostSwap(const CostSwap &) = delete;
    CostSwap &operator=(const CostSwap &) = delete;

    // element, of the list, keeps its Bytes when they are 0 or less.
    void setCost(TElement &element, qint64 cost);

private:
    TElements &m_list;
    qint64 m_capacity;
};
