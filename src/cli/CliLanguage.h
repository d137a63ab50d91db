// The archive commands' answers (--find, --discs, --catalog-add, --check) in
// the system's language: the texts of the string table are read from the
// language file whose ISO code is the system's (the window's own files, in
// its languages folders), else the built-in English stays. Only the string
// table is read, with Qt Core alone.
#pragma once

class AppPaths;

void applySystemLanguage(const AppPaths &paths);
