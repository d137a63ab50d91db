/*
 * Puts the system language's texts into the current string table. It walks the language folders in
 * order, and the files of each by name, and takes the first .ini that names this application and
 * the system's ISO code. Without a current table, a code or a match, nothing changes.
 */
#include "CliLanguage.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "StringTable.h"

#include <QDir>

void applySystemLanguage(const AppPaths &paths)
{
    TLocalization *localization = TLocalizationScope::current();
    const QString iso = SystemLanguageISO();
    if (!localization || iso.isEmpty())
        return;
    const QString over = QStringLiteral("Over");
    const QString nonvisual = QStringLiteral("Nonvisual");
    // The user's own folder first, then the shipped ones, as the window
    // searches them.
    for (const QString &folder : QStringList{paths.ownLanguagesDir()} + paths.sharedLanguagesDirs()) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
            IniFile ini;
            if (!ini.Load(dir.filePath(name)) || ini.ReadString(over, QStringLiteral("Application")) != QStringLiteral("Tessapart")
                || ini.ReadString(over, QStringLiteral("ISO")).compare(iso, Qt::CaseInsensitive) != 0)
                continue;
            // A key that the file lacks keeps the text it had, so a partial translation works.
            for (TLngItem &item : localization->items())
                if (ini.HasKey(nonvisual, item.Key))
                    item.Text = ini.ReadString(nonvisual, item.Key);
            return;
        }
    }
}
