// Setting up the localization and offering the languages to the user.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// Sets up the installed localization (TLocalization::reset) with the
// built-in language and dir as the languages folder, then scans that folder
// and the shared ones. Hooks are left as they are. With no localization
// installed it does nothing.
// Throws TFileError like ScanLanguageFiles; the state is complete then, with
// the languages found before the unreadable file.
void LocalInit(const QString &appName, const QString &dir, const QString &defaultLanguage,
               const QString &defaultISO, const QStringList &sharedDirs = {});

// Rebuilds the installed localization's languages from its languages
// folder: the built-in entry, then every "*.ini"
// file (not folder) in the order the folder listing returns them, except the
// built-in language's own file (its name compared without regard to case),
// whose Over/Magic is the language files' magic (without regard to case).
// Over/Application is not looked at here. A missing folder lists nothing more.
// Then the same for each shared folder, leaving out names already
// listed (without regard to case): a user's file wins over a shipped one.
// Throws TFileError ("Cannot open file ...") on a file that cannot be read;
// the scan ends there and the languages found so far stay listed.
void ScanLanguageFiles();

// Replaces the entries of parent by one checkable entry per language, in an
// exclusive group, captioned "Language (FileName)", the current language
// checked; each entry remembers its index and becomes the language's MenuItem.
void BuildLanguagesMenu(QMenu *parent);

// The click on an entry made by BuildLanguagesMenu: applies its language and
// checks the entry, whether the file could be applied or not. A TFileError
// from LoadLanguageFile propagates.
void LanguageMenuClick(QAction *entry);

// "Show advanced": shows the Advanced submenu (given by its menu entry, the
// submenu's menuAction) when it is hidden and hides it when it is shown.
// "Save localization" is SaveLanguageFile(-1).
void ToggleAdvancedMenu(QAction *advancedEntry);
