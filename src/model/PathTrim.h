// What SetPaths keeps of a path, and what the list file reads back.
#pragma once

#include <QStringView>

// piece without the blanks and control characters (code 32 or less) at
// either end.
inline QStringView TrimmedPath(QStringView piece)
{
    qsizetype first = 0;
    qsizetype last = piece.size();
    while (first < last && piece[first].unicode() <= 32)
        ++first;
    while (last > first && piece[last - 1].unicode() <= 32)
        --last;
    return piece.mid(first, last - first);
}
