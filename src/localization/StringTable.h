// The string table and the state of the localization, shared by the language
// files and the Languages menu. One instance for the whole program, used on
// the user-interface thread only. Needs only Qt Core.
//
// Until LocalInit (LanguagesMenu.h) has run, LocalEnabled is false and every
// operation of the localization does nothing; LocalText then gives an empty
// text. Code that only needs the built-in texts (a test, a tool) calls
// LocalInit with a folder that does not exist.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct TLngItem {
    QString Key;  // lookup key
    QString Text; // the text in the current language
};

// The built-in table, in the order the keys are written to the section
// Nonvisual of a language file.
extern const std::array<TLngItem, 46> DefaultLngItems;

// The table in use. LoadLanguageFile overwrites the Text of its entries.
extern QList<TLngItem> LngItems;

struct TLanguage {
    QString Language; // display name, shown in the Languages menu
    QString FileName; // name of the language file without folder
    QString Author;
    QString ISO;      // language code, for example "en"
    // The entry of the Languages submenu (a QAction) that stands for this
    // language; null until the menu is built or after the menu is gone.
    QPointer<QObject> MenuItem;
    // The folder its file is read from, ending in a separator: LanguagesDir
    // or one of SharedLanguagesDirs. Empty stands for LanguagesDir.
    QString Folder;
};

// Entry 0 is the built-in language, the rest are the language files found in
// LanguagesDir, then those of SharedLanguagesDirs whose names are not listed
// yet.
extern QList<TLanguage> Languages;
// Index into Languages of the language applied last.
extern int CurrentLanguage;
// The languages folder, always ending in a separator. Language files are
// written here.
extern QString LanguagesDir;
// Folders of shipped language files, read only, searched after LanguagesDir;
// each ends in a separator.
extern QStringList SharedLanguagesDirs;
// The application name written to and required in every language file.
extern QString LocalAppName;
extern bool LocalEnabled;

// Options of the writer (StripDigits also of the reader). Set by LocalInit.
extern bool SaveHints;      // write element hints
extern bool SaveEmptyHints; // write hints that are empty
extern bool SaveMenuHints;  // write the hints of menu entries
extern bool SavePanels;     // write the captions of panels
extern bool StripDigits;    // drop trailing digits of element names used as keys
extern bool SkipSeparators; // do not write elements whose caption is exactly "-"

// Hooks around reading and writing a language file, each given the index of
// the language in Languages. Empty functions are not called.
extern std::function<void(int)> OnLanguageLoading;
extern std::function<void(int)> OnLanguageLoaded;
extern std::function<void(int)> OnLanguageSaving;
extern std::function<void(int)> OnLanguageSaved;

// The built-in texts alone, for a program without windows or language files
// (the command line): the default string table in use and LocalEnabled true.
// Nothing else of the localization is set up.
void LocalInitBuiltIn();

// The text of a key in the current language; the key matches without regard
// to the case of A to Z. An unknown key comes back unchanged. "%0" to "%9" in
// the text stand for the first ten arguments; a "%" followed by anything that
// names no given argument is kept as it is.
QString LocalText(const QString &key, const QStringList &args = {});

// The language at index, or null when there is none.
const TLanguage *GetLanguage(int index);
// Index of the first language whose FileName equals name, without regard to
// case; 0 (the built-in language) when none does.
int FindLanguageByFile(const QString &name);
// Index of the first language whose ISO equals code, without regard to case;
// 0 when none does or when code is empty.
int FindLanguageByISO(const QString &code);
// The ISO 639 language code of the system locale (two or three letters), or
// empty when the system names no language.
QString SystemLanguageISO();
