// The main window's side of the localization: start-up, the deferred loading
// of the language, and the reaction to a language change.
#include "MainForm.h"

void TMain::LocalizationStartUp() {}
void TMain::Timer1Timer() {}
void TMain::LanguageChanged(int) {}
void TMain::actSaveLocalizationExecute() {}
void TMain::actShowAdvancedExecute() {}
