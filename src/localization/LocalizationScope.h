// Installs a localization as the one the free lookups of StringTable.h (and
// the language files and the Languages menu) use, for the guard's lifetime;
// the one installed before comes back when the guard ends. Guards end in
// the reverse order they began.
#pragma once

#include <QtGlobal>

class TLocalization;

class TLocalizationScope {
public:
    explicit TLocalizationScope(TLocalization &localization);
    ~TLocalizationScope();
    Q_DISABLE_COPY_MOVE(TLocalizationScope)

    // The localization installed now, or null when no guard is alive.
    static TLocalization *current();

private:
    TLocalization *m_previous;
};
