// The four figures of the Assistant chart, computed from the list as it is:
// the selection, the current element and the selection with the current
// element toggled, each in bytes and as a share of the disk capacity.
#pragma once

#include <QtGlobal>

class TElements;

struct TAssistantFigures {
    qint64 selectedBytes = 0;
    qint64 currentBytes = 0;     // GetCurrentBytes: -1 with no current element
    // The selection with the current element toggled; 0 with no current element.
    qint64 withCurrentBytes = 0;
    // Shares of the disk capacity, computed in extended precision and kept in
    // single precision; 0 when the capacity is 0.
    float selectedFraction = 0.0f;
    float currentFraction = 0.0f;
    float withCurrentFraction = 0.0f;

    static TAssistantFigures of(const TElements &list);
    // The same with the selection's sum (GetSelectedBytes) already counted.
    static TAssistantFigures of(const TElements &list, qint64 selectedBytes);
    // bytes / capacity as the chart shows it.
    static float fraction(qint64 bytes, qint64 capacity);
};
