// The localization unit: the string table, the language files and the
// Languages menu. Code that needs only the string table and links only Qt Core
// includes StringTable.h alone.
#pragma once

#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "LocalizedWindow.h"
#include "StringTable.h"
