// One entry of the string table.
#pragma once

#include <QString>

struct TLngItem {
    QString Key;  // lookup key
    QString Text; // the text in the current language
};
