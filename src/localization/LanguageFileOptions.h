// How language files are written (stripDigits also how they are read).
#pragma once

struct TLanguageFileOptions {
    bool saveHints = true;       // write element hints
    bool saveEmptyHints = false; // write hints that are empty
    bool saveMenuHints = false;  // write the hints of menu entries
    bool savePanels = false;     // write the captions of panels
    bool stripDigits = true;     // drop trailing digits of element names used as keys
    bool skipSeparators = true;  // do not write elements whose caption is exactly "-"
};
