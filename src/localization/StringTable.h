// The string table: the built-in texts and the lookups the whole program
// uses. The lookups read the localization installed by its owner
// (Localization.h, LocalizationScope.h); with none installed, or before it
// is set up (LocalInit, LanguagesMenu.h), LocalText gives an empty text and
// the other lookups find nothing. Code that only needs the built-in texts (a
// test, a tool) calls LocalInitBuiltIn or LocalInit with a folder that does
// not exist. Needs only Qt Core.
#pragma once

#include "Language.h"
#include "LanguageHooks.h"
#include "LngItem.h"
#include "Localization.h"
#include "LocalizationScope.h"

#include <QString>
#include <QStringList>

#include <span>

// The built-in table, in the order the keys are written to the section
// Nonvisual of a language file.
extern const std::span<const TLngItem> DefaultLngItems;

// The built-in texts alone, for a program without windows or language files
// (the command line): the default string table in use and the localization
// enabled. Nothing else of the localization is set up.
void LocalInitBuiltIn();

// The text of a key in the current language (TLocalization::text).
QString LocalText(const QString &key, const QStringList &args = {});
// The same for a message that must never be empty: the built-in English text
// while no localization is installed or set up.
QString MessageText(const QString &key, const QStringList &args = {});

// The language at index, or null when there is none.
const TLanguage *GetLanguage(int index);
// Index of the first language whose FileName equals name, without regard to
// case; 0 (the built-in language) when none does.
int FindLanguageByFile(const QString &name);
// Index of the first language whose ISO equals code, without regard to case;
// 0 when none does or when code is empty.
int FindLanguageByISO(const QString &code);
// Replaces the hooks around reading and writing language files.
void SetLanguageHooks(const TLanguageHooks &hooks);
// The ISO 639 language code of the system locale (two or three letters), or
// empty when the system names no language.
QString SystemLanguageISO();
