// The commands that open the Options and About dialogs.
#include "MainForm.h"

void TMain::actOptionsExecute() {}
void TMain::actAboutExecute() {}
