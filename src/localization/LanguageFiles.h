// Reading and writing language files: the string table and the captions,
// radio-group items and hints of every registered window (LocalizedWindow.h),
// walked by kind (ElementKind.h) with no list of keys.
//
// A language file is an INI file (IniFile.h), written as UTF-16LE with a
// byte-order mark:
//   [Over]       Magic=KTRLOCAL01, Application, Language, Author, ISO
//   [Nonvisual]  the keys of the string table in table order
//   [Forms]      window name = window caption, one line per window
//   [<window>]   element key = caption, key_item<n> = radio item, key_hint = hint
// Element keys are element names, with trailing digits removed when
// the stripDigits option is set, so numbered twins share one translation.
//
// Both operations work on the installed localization (LocalizationScope.h)
// and do nothing until LocalInit has run.
#pragma once

#include <QString>

// The identification every language file of this program carries.
inline constexpr char16_t kLanguageFileMagic[] = u"KTRLOCAL01";

// Writes the file of language index (-1: the current language) in the
// languages folder,
// creating that folder (one level) when needed, from the texts shown now.
// Actions, panels (unless savePanels), separators, menu-entry hints (unless
// saveMenuHints), elements whose kind has no caption and names beginning with
// "_" are left out. An index that is neither -1 nor a position in Languages
// writes nothing; a folder that cannot be created writes nothing. Throws TFileError ("Cannot create
// file ...") when the file cannot be written; the previous file then stays
// as it was and the saved hook is not called. A language read from a shared
// folder is written to the languages folder, and read from there from then on.
void SaveLanguageFile(int index);

// Applies the file of language index, read from its Folder. Nothing happens
// when the folder or the file is missing or index names no language. A file
// whose Over/Magic or Over/Application (without regard to case) is not ours
// changes nothing. A key
// that is missing keeps the text shown; an empty value empties it. Unlike the
// writer, the reader applies every kind that has the text, actions and panels
// included. On success the current language is index, the language's menu
// entry is checked and the loaded hook has run. Throws TFileError ("Cannot open
// file ...") when the file exists but cannot be read.
void LoadLanguageFile(int index);
