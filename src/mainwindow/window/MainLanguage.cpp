// The main window's side of the localization: start-up, the deferred loading
// of the language, and the reaction to a language change.
#include "MainForm.h"

#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "MenuMnemonics.h"
#include "ResultPage.h"
#include "SettingsPage.h"
#include "StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

void TMain::startLocalization()
{
    // Reading the languages folder may fail on one unreadable file; the
    // localization is complete all the same, with the languages found so far.
    m_commands->run([this] {
        LocalInit(QStringLiteral("Tessapart"), m_paths.languagesDir(), QStringLiteral("English"),
                  QStringLiteral("en"), m_paths.sharedLanguagesDirs());
    });
    // The hooks outlive no window: a language applied after this window is
    // gone changes only the other windows.
    TLanguageHooks hooks;
    hooks.loaded = [self = QPointer<TMain>(this)](int index) {
        if (self)
            self->languageChanged(index);
    };
    SetLanguageHooks(hooks);
    BuildLanguagesMenu(m_languagesMenu);
    // A language file that exists but cannot be read ends the click with the
    // error box, as every command does, instead of leaving the event loop
    // with an exception. The click handling BuildLanguagesMenu connects (with
    // the entry itself as its context) is replaced; the entries' radio group
    // stays as it is.
    for (QAction *entry : m_languagesMenu->actions()) {
        entry->disconnect(entry);
        connect(entry, &QAction::triggered, this, [this, entry = QPointer<QAction>(entry)] {
            if (entry)
                m_commands->run([entry] { LanguageMenuClick(entry); });
        });
    }
}

void TMain::loadFirstLanguage()
{
    // Runs once, after the dialogs exist: applying a language walks every
    // window. A file error ends the tick (the command runner shows it) and the
    // built-in English stays in force for this run.
    m_languageTimer->stop();
    saveLocalization();
    if (!m_settings.LanguageName.isEmpty())
        LoadLanguageFile(FindLanguageByFile(m_settings.LanguageName));
    else
        LoadLanguageFile(FindLanguageByISO(SystemLanguageISO()));
    // Start-up has settled: from now on a changed setting is written at once.
    m_keptSettings = m_settings;
}

void TMain::languageChanged(int index)
{
    // The list file dialogs' filter in the new language.
    m_commands->setListDialogFilter(LocalText(QStringLiteral("TextFiles")) + QStringLiteral(" (*.txt)|*.txt|")
                                    + LocalText(QStringLiteral("AllFiles")) + QStringLiteral(" (*.*)|*.*"));
    // The Custom preset's name; refilling the list is no choice of the user,
    // so the disk size stays.
    m_diskSizes[CustomPresetIndex].Name = LocalText(QStringLiteral("Custom"));
    m_settingsPage->showPresets();
    // The report in the new language, or nothing before the first collating.
    if (!m_shownPlan)
        m_resultPage->showBlankPage();
    else
        showReportPage();
    // Remembered for the next start.
    if (const TLanguage *language = GetLanguage(index)) {
        m_settings.LanguageName = language->FileName;
        m_qtTranslation.apply(language->ISO);
    }
    AssignMenuMnemonics(menuBar());
    AssignMenuMnemonics(m_contextMenu);
    Up();
}

void TMain::saveLocalization()
{
    // The language file holds the window's own title, not the list's name.
    m_settingTitle = true;
    setWindowTitle(m_baseTitle.isEmpty() ? windowTitle() : m_baseTitle);
    m_settingTitle = false;
    SaveLanguageFile(-1);
    updateTitle();
}

void TMain::showAdvancedMenu()
{
    ToggleAdvancedMenu(m_advancedMenu->menuAction());
}
