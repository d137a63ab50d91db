// Hands a file or a web address to the program the desktop sets for it.
#pragma once

class QUrl;

// Opens url with the desktop's program for it; throws TFileError naming the
// file (or the address) when no program is set for it or it cannot be started.
void OpenWithSystem(const QUrl &url);
