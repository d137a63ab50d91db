// The localization's state: the string table in use, the languages on offer
// and the one applied, the folders language files come from, and how they
// are written. The program's start-up owns one and installs it
// (LocalizationScope.h) for the free lookups of StringTable.h; a test gets a
// fresh one per test. Used on the user-interface thread; the lookups only
// read it. Needs only Qt Core.
//
// Until it is set up (reset or initBuiltIn), it is disabled: text gives an
// empty text and the language files and the Languages menu do nothing.
#pragma once

#include "Language.h"
#include "LanguageFileOptions.h"
#include "LanguageHooks.h"
#include "LngItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TLocalization {
public:
    TLocalization() = default;
    Q_DISABLE_COPY_MOVE(TLocalization)

    // Sets up the built-in language: the default string table, the languages
    // {defaultLanguage, defaultLanguage + ".ini", no author, defaultISO}, the
    // current language 0, the writer options at their defaults, enabled. dir
    // becomes the languages folder and sharedDirs the shared ones, each with
    // a separator appended when it lacks one. The hooks stay as they are.
    void reset(const QString &appName, const QString &dir, const QString &defaultLanguage,
               const QString &defaultISO, const QStringList &sharedDirs);
    // The built-in texts alone, for a program without windows or language
    // files: the default string table in use, enabled; nothing else changes.
    void initBuiltIn();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The table in use; reading a language file overwrites the texts.
    QList<TLngItem> &items() { return m_items; }
    const QList<TLngItem> &items() const { return m_items; }

    // Entry 0 is the built-in language, the rest are the language files found
    // in the languages folder, then those of the shared folders whose names
    // are not listed yet.
    QList<TLanguage> &languages() { return m_languages; }
    const QList<TLanguage> &languages() const { return m_languages; }
    // The index into languages() of the language applied last.
    int currentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(int index) { m_currentLanguage = index; }

    // Where language files are written, ending in a separator.
    const QString &languagesDir() const { return m_languagesDir; }
    // Folders of shipped language files, read only, searched after the
    // languages folder; each ends in a separator.
    const QStringList &sharedLanguagesDirs() const { return m_sharedLanguagesDirs; }
    // The application name written to and required in every language file.
    const QString &appName() const { return m_appName; }

    TLanguageFileOptions &options() { return m_options; }
    const TLanguageFileOptions &options() const { return m_options; }
    TLanguageHooks &hooks() { return m_hooks; }

    // The text of a key in the current language; the key matches without
    // regard to the case of A to Z. An unknown key comes back unchanged. "%0"
    // to "%9" in the text stand for the first ten arguments; a "%" followed
    // by anything that names no given argument is kept as it is. Empty while
    // disabled.
    QString text(const QString &key, const QStringList &args = {}) const;
    // The language at index, or null when there is none.
    const TLanguage *language(int index) const;
    // Index of the first language whose FileName equals name, without regard
    // to case; 0 (the built-in language) when none does.
    int findLanguageByFile(const QString &name) const;
    // Index of the first language whose ISO equals code, without regard to
    // case; 0 when none does or when code is empty.
    int findLanguageByISO(const QString &code) const;

private:
    QList<TLngItem> m_items;
    QList<TLanguage> m_languages;
    int m_currentLanguage = 0;
    QString m_languagesDir;
    QStringList m_sharedLanguagesDirs;
    QString m_appName;
    bool m_enabled = false;
    TLanguageFileOptions m_options;
    TLanguageHooks m_hooks;
};

// text with "%0" to "%9" replaced by the first ten arguments, as
// TLocalization::text fills a text of the table.
QString FillTextArguments(const QString &text, const QStringList &args);
