// Checks a disc against the catalog: reads every catalogued file from the
// disc and compares its size and MD5 with the catalog's. A file that is
// missing, cannot be read, or differs is named with the reason.
#pragma once

#include "CatalogRecords.h"
#include "DiscSource.h"

class DiscChecker {
public:
    // progress may be empty; when it returns false the check stops and
    // *cancelled is set (the result is then incomplete and not to be recorded).
    static CatalogCheck check(const DiscSource &disc, const QList<CatalogFile> &catalogued,
                              const DiscSource::Progress &progress, bool *cancelled);
};
