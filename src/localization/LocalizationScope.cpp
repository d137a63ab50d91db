#include "LocalizationScope.h"

namespace {

// The one installed instance; only guards change it.
TLocalization *g_installed = nullptr;

} // namespace

TLocalizationScope::TLocalizationScope(TLocalization &localization)
    : m_previous(g_installed)
{
    g_installed = &localization;
}

TLocalizationScope::~TLocalizationScope()
{
    g_installed = m_previous;
}

TLocalization *TLocalizationScope::current()
{
    return g_installed;
}
