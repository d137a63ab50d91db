// Up: the one refresh of the main window.
#include "MainForm.h"

void TMain::Up() {}
