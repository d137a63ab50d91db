// The commands that open the Options and About dialogs.
#include "AboutForm.h"
#include "MainForm.h"
#include "OptionsForm.h"

void TMain::actOptionsExecute()
{
    if (OptionsDialog)
        OptionsDialog->exec();
    // Whatever the dialog's result: the table and the status line show the
    // settings as they are now.
    Up();
}

void TMain::actAboutExecute()
{
    if (AboutDialog)
        AboutDialog->exec();
}
