/*
 * Works out the chart's byte counts first, then divides each by the list's DiskCapacity through
 * fraction(). The shorter overload only fetches the selected sum and hands it on.
 */
#include "AssistantFigures.h"

#include "Elements.h"

float TAssistantFigures::fraction(qint64 bytes, qint64 capacity)
{
    if (capacity == 0)
        return 0.0f;
    return float(static_cast<long double>(bytes) / static_cast<long double>(capacity));
}

TAssistantFigures TAssistantFigures::of(const TElements &list)
{
    return of(list, list.GetSelectedBytes());
}

TAssistantFigures TAssistantFigures::of(const TElements &list, qint64 selectedBytes)
{
    TAssistantFigures f;
    f.selectedBytes = selectedBytes;
    f.currentBytes = list.GetCurrentBytes();
    // With 700 bytes selected, a current element of 200 gives 500 when it is itself selected and
    // 900 when it is not.
    if (const TElement *current = list.GetCurrent())
        f.withCurrentBytes = current->IsSelected ? f.selectedBytes - current->Bytes : f.selectedBytes + current->Bytes;
    f.selectedFraction = fraction(f.selectedBytes, list.DiskCapacity);
    f.currentFraction = fraction(f.currentBytes, list.DiskCapacity);
    f.withCurrentFraction = fraction(f.withCurrentBytes, list.DiskCapacity);
    return f;
}
