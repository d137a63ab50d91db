/*
 * Sorts a disc by its last check; the order matters, since damage found outranks the check's age.
 */
#include "DiscCheckState.h"

DiscCheckState discCheckState(const CatalogDisc &disc, qint64 now)
{
    if (disc.checked == 0)
        return DiscCheckState::Never;
    if (disc.checkBad > 0)
        return DiscCheckState::Damaged;
    if (now - disc.checked > kDiscCheckStaleSeconds)
        return DiscCheckState::Stale;
    return DiscCheckState::Good;
}
