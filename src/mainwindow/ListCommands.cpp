// Opening and saving the element list file.
#include "MainForm.h"

void TMain::actOpenListExecute() {}
void TMain::actSaveListExecute() {}
void TMain::actSaveListAsExecute() {}
