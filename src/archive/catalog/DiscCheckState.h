// How a disc of the catalog stands by its last check: never checked, found
// damaged, not checked for a year, or good. The command line and the window
// word it each in their own way.
#pragma once

#include "CatalogRecords.h"

enum class DiscCheckState { Never, Damaged, Stale, Good };

constexpr qint64 kDiscCheckStaleSeconds = 365 * 24 * 3600;

// now: seconds since the epoch.
DiscCheckState discCheckState(const CatalogDisc &disc, qint64 now);
