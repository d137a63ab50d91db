// The main window's side of the localization: start-up, the deferred loading
// of the language, and the reaction to a language change.
#include "MainForm.h"

#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

void TMain::LocalizationStartUp()
{
    // Reading the languages folder may fail on one unreadable file; the
    // localization is complete all the same, with the languages found so far.
    RunCommand([this] {
        LocalInit(QStringLiteral("Tessapart"), m_paths.languagesDir(), QStringLiteral("English"),
                  QStringLiteral("en"), m_paths.sharedLanguagesDirs());
    });
    OnLanguageLoading = nullptr;
    // The hooks outlive no window: a language applied after this window is
    // gone changes only the other windows.
    OnLanguageLoaded = [self = QPointer<TMain>(this)](int index) {
        if (self)
            self->LanguageChanged(index);
    };
    OnLanguageSaving = [](int) {};
    OnLanguageSaved = [](int) {};
    BuildLanguagesMenu(mniLanguages);
    // A language file that exists but cannot be read ends the click with the
    // error box, as every command does, instead of leaving the event loop
    // with an exception. The click handling BuildLanguagesMenu connects (with
    // the entry itself as its context) is replaced; the entries' radio group
    // stays as it is.
    for (QAction *entry : mniLanguages->actions()) {
        entry->disconnect(entry);
        connect(entry, &QAction::triggered, this, [this, entry = QPointer<QAction>(entry)] {
            if (entry)
                RunCommand([entry] { LanguageMenuClick(entry); });
        });
    }
}

void TMain::Timer1Timer()
{
    // Runs once, after the dialogs exist: applying a language walks every
    // window. A file error ends the tick (RunCommand shows it) and the
    // built-in English stays in force for this run.
    Timer1->stop();
    SaveLanguageFile(-1);
    if (!Settings.LanguageName.isEmpty())
        LoadLanguageFile(FindLanguageByFile(Settings.LanguageName));
    else
        LoadLanguageFile(FindLanguageByISO(SystemLanguageISO()));
}

void TMain::LanguageChanged(int index)
{
    // 1.
    ListDialogFilter = LocalText(QStringLiteral("TextFiles")) + QStringLiteral(" (*.txt)|*.txt|")
        + LocalText(QStringLiteral("AllFiles")) + QStringLiteral(" (*.*)|*.*");
    // 2.
    DiskSizePresets[CustomPresetIndex].Name = LocalText(QStringLiteral("Custom"));
    // 3. Refilling the list is no choice of the user: its handler stays out.
    {
        const QSignalBlocker block(CDBdisksizes);
        CDBdisksizes->clear();
        for (const TDiskSize &preset : DiskSizePresets)
            CDBdisksizes->addItem(preset.Name);
        CDBdisksizes->setCurrentIndex(Settings.DiskProfile);
    }
    // 4.
    if (Elements().Stale)
        ShowBlankPage();
    else
        LoadHtmlIntoView(GenerateResult(true));
    // 5.
    if (const TLanguage *language = GetLanguage(index))
        Settings.LanguageName = language->FileName;
    // 6.
    Up();
}

void TMain::actSaveLocalizationExecute()
{
    SaveLanguageFile(-1);
}

void TMain::actShowAdvancedExecute()
{
    ToggleAdvancedMenu(mniAdvanced->menuAction());
}
