#include "LanguagesMenu.h"

#include "IniFile.h"
#include "LanguageFiles.h"
#include "StringTable.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QPointer>

namespace {

// Names the group that BuildLanguagesMenu puts in the submenu, so a rebuild
// finds and replaces it.
const QString kGroupName = QStringLiteral("_languagesGroup");

// Names taken from files are shown as written: a menu would take "&" for a
// mnemonic marker and a tab for the start of a shortcut.
QString menuCaption(const TLanguage &language)
{
    QString caption = language.Language + QStringLiteral(" (") + language.FileName
        + QStringLiteral(")");
    for (QChar &c : caption)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return caption.replace(u'&', QStringLiteral("&&"));
}

// Appends the language files of folder; with onlyNewNames, only those whose
// names are not listed yet.
void scanFolder(TLocalization &localization, const QString &folder, bool onlyNewNames)
{
    QList<TLanguage> &languages = localization.languages();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Unsorted: the order the folder listing returns. Hidden files count, as
    // any file a user put there; folders named "*.ini" are no files.
    const QStringList names = dir.entryList({QStringLiteral("*.ini")},
                                            QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        if (name.compare(languages.first().FileName, Qt::CaseInsensitive) == 0
            || (onlyNewNames && localization.findLanguageByFile(name) != 0))
            continue;
        IniFile ini;
        if (!ini.Load(dir.filePath(name)))
            continue;
        const QString over = QStringLiteral("Over");
        if (ini.ReadString(over, QStringLiteral("Magic"))
                .compare(QString::fromUtf16(kLanguageFileMagic), Qt::CaseInsensitive)
            != 0)
            continue;
        languages.push_back(TLanguage{ini.ReadString(over, QStringLiteral("Language")), name,
                                      ini.ReadString(over, QStringLiteral("Author")),
                                      ini.ReadString(over, QStringLiteral("ISO")), {}, folder});
    }
}

// The installed localization once it is set up, or null.
TLocalization *enabledLocalization()
{
    TLocalization *localization = TLocalizationScope::current();
    return localization && localization->isEnabled() ? localization : nullptr;
}

} // namespace

void LocalInit(const QString &appName, const QString &dir, const QString &defaultLanguage,
               const QString &defaultISO, const QStringList &sharedDirs)
{
    TLocalization *localization = TLocalizationScope::current();
    if (!localization)
        return;
    localization->reset(appName, dir, defaultLanguage, defaultISO, sharedDirs);
    ScanLanguageFiles();
}

void ScanLanguageFiles()
{
    TLocalization *localization = enabledLocalization();
    if (!localization || localization->languages().isEmpty())
        return;
    localization->languages().resize(1);
    scanFolder(*localization, localization->languagesDir(), false);
    for (const QString &shared : localization->sharedLanguagesDirs())
        scanFolder(*localization, shared, true);
}

void BuildLanguagesMenu(QMenu *parent)
{
    TLocalization *localization = enabledLocalization();
    if (!localization || !parent)
        return;
    // The old entries are destroyed later, not here: the menu may be rebuilt
    // from within the click handler of one of them.
    const QList<QAction *> old = parent->actions();
    for (QAction *a : old) {
        parent->removeAction(a);
        if (a->parent() == parent)
            a->deleteLater();
    }
    const auto groups = parent->findChildren<QActionGroup *>(kGroupName, Qt::FindDirectChildrenOnly);
    for (QActionGroup *g : groups) {
        g->setObjectName(QString());
        g->deleteLater();
    }

    auto *group = new QActionGroup(parent);
    group->setObjectName(kGroupName);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    QList<TLanguage> &languages = localization->languages();
    for (int i = 0; i < languages.size(); ++i) {
        auto *entry = new QAction(menuCaption(languages.at(i)), parent);
        entry->setData(i);
        entry->setCheckable(true);
        group->addAction(entry);
        entry->setChecked(i == localization->currentLanguage());
        QObject::connect(entry, &QAction::triggered, entry, [entry] { LanguageMenuClick(entry); });
        parent->addAction(entry);
        languages[i].MenuItem = entry;
    }
}

void LanguageMenuClick(QAction *entry)
{
    if (!enabledLocalization() || !entry)
        return;
    // The hook run by LoadLanguageFile may rebuild the menu.
    const QPointer<QAction> clicked(entry);
    LoadLanguageFile(entry->data().toInt());
    if (clicked)
        clicked->setChecked(true);
}

void ToggleAdvancedMenu(QAction *advancedEntry)
{
    if (advancedEntry)
        advancedEntry->setVisible(!advancedEntry->isVisible());
}
