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

const QString kOver = QStringLiteral("Over");
const QString kNonvisual = QStringLiteral("Nonvisual");
const QString kForms = QStringLiteral("Forms");
const QString kMagic = QStringLiteral("Magic");
const QString kApplication = QStringLiteral("Application");

bool isUntouchable(const QString &name)
{
    return name.isEmpty() || name.startsWith(u'_');
}

// The windows that take part: registered, named, and stating elements.
struct WindowEntry {
    QWidget *window;
    QList<QObject *> elements;
};

QList<WindowEntry> localizedWindowsWithElements()
{
    QList<WindowEntry> out;
    for (QWidget *w : LocalizedWindows()) {
        const auto *lw = dynamic_cast<const TLocalizedWindow *>(w);
        if (!lw || isUntouchable(w->objectName()))
            continue;
        QList<QObject *> elements = lw->LocalizedElements();
        if (!elements.isEmpty())
            out.push_back({w, elements});
    }
    return out;
}

QString itemKey(const QString &key, int n)
{
    return key + QStringLiteral("_item") + QString::number(n);
}

QString hintKey(const QString &key)
{
    return key + QStringLiteral("_hint");
}

void writeWindow(IniFile &ini, const WindowEntry &entry)
{
    const QString section = entry.window->objectName();
    ini.WriteString(kForms, section, entry.window->windowTitle());
    for (const QObject *e : entry.elements) {
        if (!e || isUntouchable(e->objectName()))
            continue;
        const TElementKind kind = ElementKindOf(e);
        if (kind == TElementKind::Action || (kind == TElementKind::Panel && !SavePanels)
            || !KindHasCaption(kind) || IsSeparatorElement(e))
            continue;
        const QString key = ElementKey(e->objectName(), StripDigits);
        if (key.isEmpty())
            continue;
        const QString caption = ElementCaption(e);
        if (SkipSeparators && caption == u"-")
            continue;
        ini.WriteString(section, key, caption);
        if (kind == TElementKind::RadioGroup) {
            const auto *group = static_cast<const TRadioGroup *>(e);
            for (int n = 0; n < group->ItemCount(); ++n)
                ini.WriteString(section, itemKey(key, n), group->Item(n));
        }
        const QString hint = GetHint(e);
        if (SaveHints && (kind != TElementKind::MenuEntry || SaveMenuHints)
            && (!hint.isEmpty() || SaveEmptyHints))
            ini.WriteString(section, hintKey(key), hint);
    }
}

void readWindow(const IniFile &ini, const WindowEntry &entry)
{
    const QString section = entry.window->objectName();
    if (ini.HasKey(kForms, section))
        entry.window->setWindowTitle(ini.ReadString(kForms, section));
    for (QObject *e : entry.elements) {
        if (!e || isUntouchable(e->objectName()))
            continue;
        const TElementKind kind = ElementKindOf(e);
        const QString key = ElementKey(e->objectName(), StripDigits);
        if (key.isEmpty())
            continue;
        if (KindHasCaption(kind) && ini.HasKey(section, key))
            SetElementCaption(e, ini.ReadString(section, key));
        if (kind == TElementKind::RadioGroup) {
            auto *group = static_cast<TRadioGroup *>(e);
            for (int n = 0; n < group->ItemCount(); ++n)
                if (ini.HasKey(section, itemKey(key, n)))
                    group->SetItem(n, ini.ReadString(section, itemKey(key, n)));
        }
        if (KindHasHint(kind) && ini.HasKey(section, hintKey(key)))
            SetHint(e, ini.ReadString(section, hintKey(key)));
    }
}

bool isOurLanguageFile(const IniFile &ini)
{
    const QString magic = QString::fromUtf16(kLanguageFileMagic);
    return ini.ReadString(kOver, kMagic).compare(magic, Qt::CaseInsensitive) == 0
        && ini.ReadString(kOver, kApplication).compare(LocalAppName, Qt::CaseInsensitive) == 0;
}

} // namespace

void SaveLanguageFile(int index)
{
    if (!LocalEnabled)
        return;
    if (index == -1)
        index = CurrentLanguage;
    const TLanguage *language = GetLanguage(index);
    if (!language)
        return;
    if (!QFileInfo(LanguagesDir).isDir())
        QDir().mkdir(LanguagesDir);
    if (!QFileInfo(LanguagesDir).isDir())
        return;
    if (OnLanguageSaving) {
        OnLanguageSaving(index);
        // The hook may have changed the list of languages.
        language = GetLanguage(index);
        if (!language)
            return;
    }
    const TLanguage target = *language;

    IniFile ini;
    ini.WriteString(kOver, kMagic, QString::fromUtf16(kLanguageFileMagic));
    ini.WriteString(kOver, kApplication, LocalAppName);
    ini.WriteString(kOver, QStringLiteral("Language"), target.Language);
    ini.WriteString(kOver, QStringLiteral("Author"), target.Author);
    ini.WriteString(kOver, QStringLiteral("ISO"), target.ISO);
    for (const TLngItem &item : std::as_const(LngItems))
        ini.WriteString(kNonvisual, item.Key, item.Text);
    for (const WindowEntry &entry : localizedWindowsWithElements())
        writeWindow(ini, entry);
    ini.Save(LanguagesDir + target.FileName, IniFile::Encoding::Utf16LE);
    // The written file is the user's copy now, read in place of a shipped one.
    Languages[index].Folder = LanguagesDir;

    if (OnLanguageSaved)
        OnLanguageSaved(index);
}

void LoadLanguageFile(int index)
{
    if (!LocalEnabled)
        return;
    const TLanguage *language = GetLanguage(index);
    if (!language)
        return;
    const QString folder = language->Folder.isEmpty() ? LanguagesDir : language->Folder;
    if (!QFileInfo(folder).isDir())
        return;
    const QString fileName = folder + language->FileName;
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return;
    if (OnLanguageLoading)
        OnLanguageLoading(index);

    IniFile ini;
    if (!ini.Load(fileName) || !isOurLanguageFile(ini))
        return;
    for (TLngItem &item : LngItems)
        if (ini.HasKey(kNonvisual, item.Key))
            item.Text = ini.ReadString(kNonvisual, item.Key);
    for (const WindowEntry &entry : localizedWindowsWithElements())
        readWindow(ini, entry);

    CurrentLanguage = index;
    if (const TLanguage *applied = GetLanguage(index))
        if (auto *entry = qobject_cast<QAction *>(applied->MenuItem.data()))
            entry->setChecked(true);
    if (OnLanguageLoaded)
        OnLanguageLoaded(index);
}
