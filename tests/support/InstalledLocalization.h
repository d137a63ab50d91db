// The localization the test main installed for the running test: fresh, and
// not set up, at the start of every test.
#pragma once

#include "StringTable.h"

inline TLocalization &installedLocalization()
{
    return *TLocalizationScope::current();
}
