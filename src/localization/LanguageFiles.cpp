/*
 * Carries translations between the running program and INI files, in both directions. Saving
 * collects the string table and the window texts into an IniFile in memory and writes it in one
 * step; loading reads such a file, checks that it belongs to this application, and pushes the
 * texts back into the table and widgets. Both directions walk the same list of windows and build
 * keys with the same helpers, so a loaded key matches a saved one as long as stripDigits has not
 * changed in between. Hooks run around both operations and may change the language list, so
 * entries are looked up again afterwards.
 */
#include "LanguageFiles.h"

#include "ElementKind.h"
#include "IniFile.h"
#include "LocalizedWindow.h"
#include "RadioGroup.h"
#include "StringTable.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// The writer and the reader share these names. scanFolder in LanguagesMenu.cpp spells "Over" and
// "Magic" out again, so a change here must be made there too, or saved files drop out of the
// language list.
const QString kOver = QStringLiteral("Over");
const QString kNonvisual = QStringLiteral("Nonvisual");
const QString kForms = QStringLiteral("Forms");
const QString kMagic = QStringLiteral("Magic");
const QString kApplication = QStringLiteral("Application");

// Applies to windows and elements alike: the name becomes a section or a key, and an empty one
// could address neither.
bool isUntouchable(const QString &name)
{
    return name.isEmpty() || name.startsWith(u'_');
}

// The windows that take part: registered, named, and stating elements.
struct WindowEntry {
    QWidget *window;
    QList<QObject *> elements;
};

// The result follows LocalizedWindows, most recently active first, so the order of the sections in
// a saved file depends on which windows were used last.
QList<WindowEntry> localizedWindowsWithElements()
{
    QList<WindowEntry> out;
    for (QWidget *w : LocalizedWindows()) {
        // A cast sideways, from the QWidget base to the TLocalizedWindow base of the same object;
        // it gives null for a window that lacks the second base.
        const auto *lw = dynamic_cast<const TLocalizedWindow *>(w);
        if (!lw || isUntouchable(w->objectName()))
            continue;
        QList<QObject *> elements = lw->LocalizedElements();
        if (!elements.isEmpty())
            out.push_back({w, elements});
    }
    return out;
}

// Items count from 0: key "Mode" with n = 2 gives "Mode_item2".
QString itemKey(const QString &key, int n)
{
    return key + QStringLiteral("_item") + QString::number(n);
}

QString hintKey(const QString &key)
{
    return key + QStringLiteral("_hint");
}

// An element skipped for its caption is skipped whole: the loop moves on before the hint is
// reached, so a panel left out by savePanels loses its hint in the file too.
void writeWindow(IniFile &ini, const WindowEntry &entry, const TLanguageFileOptions &options)
{
    const QString section = entry.window->objectName();
    ini.WriteString(kForms, section, entry.window->windowTitle());
    for (const QObject *e : entry.elements) {
        if (!e || isUntouchable(e->objectName()))
            continue;
        const TElementKind kind = ElementKindOf(e);
        if (kind == TElementKind::Action || (kind == TElementKind::Panel && !options.savePanels)
            || !KindHasCaption(kind) || IsSeparatorElement(e))
            continue;
        const QString key = ElementKey(e->objectName(), options.stripDigits);
        if (key.isEmpty())
            continue;
        const QString caption = ElementCaption(e);
        if (options.skipSeparators && caption == u"-")
            continue;
        ini.WriteString(section, key, caption);
        if (kind == TElementKind::RadioGroup) {
            const auto *group = static_cast<const TRadioGroup *>(e);
            for (int n = 0; n < group->ItemCount(); ++n)
                ini.WriteString(section, itemKey(key, n), group->Item(n));
        }
        const QString hint = GetHint(e);
        // An empty hint written under saveEmptyHints is not the same as no key: on loading, the
        // empty value clears the hint, while a missing key leaves it.
        if (options.saveHints && (kind != TElementKind::MenuEntry || options.saveMenuHints)
            && (!hint.isEmpty() || options.saveEmptyHints))
            ini.WriteString(section, hintKey(key), hint);
    }
}

void readWindow(const IniFile &ini, const WindowEntry &entry, bool stripDigits)
{
    const QString section = entry.window->objectName();
    if (ini.HasKey(kForms, section))
        entry.window->setWindowTitle(ini.ReadString(kForms, section));
    for (QObject *e : entry.elements) {
        if (!e || isUntouchable(e->objectName()))
            continue;
        const TElementKind kind = ElementKindOf(e);
        // With stripDigits on, "Label1" and "Label2" both look up "Label". A file saved with the
        // option off holds "Label1" instead, which is then not found.
        const QString key = ElementKey(e->objectName(), stripDigits);
        if (key.isEmpty())
            continue;
        if (KindHasCaption(kind) && ini.HasKey(section, key))
            SetElementCaption(e, ini.ReadString(section, key));
        if (kind == TElementKind::RadioGroup) {
            auto *group = static_cast<TRadioGroup *>(e);
            // The group's own item count sets the limit, so item keys beyond it in the file are
            // ignored and no items are added.
            for (int n = 0; n < group->ItemCount(); ++n)
                if (ini.HasKey(section, itemKey(key, n)))
                    group->SetItem(n, ini.ReadString(section, itemKey(key, n)));
        }
        if (KindHasHint(kind) && ini.HasKey(section, hintKey(key)))
            SetHint(e, ini.ReadString(section, hintKey(key)));
    }
}

bool isOurLanguageFile(const IniFile &ini, const QString &appName)
{
    const QString magic = QString::fromUtf16(kLanguageFileMagic);
    return ini.ReadString(kOver, kMagic).compare(magic, Qt::CaseInsensitive) == 0
        && ini.ReadString(kOver, kApplication).compare(appName, Qt::CaseInsensitive) == 0;
}

} // namespace

void SaveLanguageFile(int index)
{
    TLocalization *localization = TLocalizationScope::current();
    if (!localization || !localization->isEnabled())
        return;
    // Resolved before the lookup, because language() gives null for a negative index; the hooks
    // then receive the real index as well.
    if (index == -1)
        index = localization->currentLanguage();
    const TLanguage *language = localization->language(index);
    if (!language)
        return;
    const QString folder = localization->languagesDir();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    // Asks the file system again instead of using the result of mkdir, so a folder that appeared
    // in any way is accepted.
    if (!QFileInfo(folder).isDir())
        return;
    // The hook is copied before the call, so it may replace the hooks while it runs without
    // destroying the function being executed.
    if (const auto saving = localization->hooks().saving) {
        saving(index);
        // The hook may have changed the list of languages.
        language = localization->language(index);
        if (!language)
            return;
    }
    // A copy, so the texts and the file name no longer depend on a pointer into the language list.
    const TLanguage target = *language;

    IniFile ini;
    ini.WriteString(kOver, kMagic, QString::fromUtf16(kLanguageFileMagic));
    ini.WriteString(kOver, kApplication, localization->appName());
    ini.WriteString(kOver, QStringLiteral("Language"), target.Language);
    ini.WriteString(kOver, QStringLiteral("Author"), target.Author);
    ini.WriteString(kOver, QStringLiteral("ISO"), target.ISO);
    for (const TLngItem &item : std::as_const(localization->items()))
        ini.WriteString(kNonvisual, item.Key, item.Text);
    for (const WindowEntry &entry : localizedWindowsWithElements())
        writeWindow(ini, entry, localization->options());
    // When this throws, the lines below do not run and the language keeps its previous Folder.
    ini.Save(folder + target.FileName, IniFile::Encoding::Utf16LE);
    // The written file is the user's copy now, read in place of a shipped one.
    localization->languages()[index].Folder = folder;

    if (const auto saved = localization->hooks().saved)
        saved(index);
}

void LoadLanguageFile(int index)
{
    TLocalization *localization = TLocalizationScope::current();
    if (!localization || !localization->isEnabled())
        return;
    const TLanguage *language = localization->language(index);
    if (!language)
        return;
    const QString folder = language->Folder.isEmpty() ? localization->languagesDir() : language->Folder;
    if (!QFileInfo(folder).isDir())
        return;
    // The path is fixed before the loading hook runs, and the language pointer is not used after
    // this line, since the hook may change the list it points into.
    const QString fileName = folder + language->FileName;
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return;
    // Runs before the content is checked, so a loading call is not followed by a loaded call when
    // the file is refused.
    if (const auto loading = localization->hooks().loading)
        loading(index);

    IniFile ini;
    if (!ini.Load(fileName) || !isOurLanguageFile(ini, localization->appName()))
        return;
    // The loop goes over the table, not the file, so unknown keys in the file add no entries.
    for (TLngItem &item : localization->items())
        if (ini.HasKey(kNonvisual, item.Key))
            item.Text = ini.ReadString(kNonvisual, item.Key);
    for (const WindowEntry &entry : localizedWindowsWithElements())
        readWindow(ini, entry, localization->options().stripDigits);

    localization->setCurrentLanguage(index);
    // Looked up anew after the hook. Without a menu the cast gives null and there is nothing to
    // check.
    if (const TLanguage *applied = localization->language(index))
        if (auto *entry = qobject_cast<QAction *>(applied->MenuItem.data()))
            entry->setChecked(true);
    if (const auto loaded = localization->hooks().loaded)
        loaded(index);
}
