// Underlined letters (mnemonics) for the menus, chosen at run time from the
// captions the language gives, so that the language files keep their texts:
// the caption shown carries the "&", while the caption the language files
// read and write (ElementCaption) stays the plain one.
#pragma once

class QMenu;
class QMenuBar;

// In the menu bar and in every menu below it: each entry without a mnemonic
// of its own gets the first letter not yet taken in its menu, preferring the
// first letters of words. Entries whose caption holds "&" keep it. In the
// menu bar a letter whose Alt+letter is a command's key in the window (Exit's
// Alt+X) is left to the command. Call again after the captions change (a
// language was loaded).
void AssignMenuMnemonics(QMenuBar *menuBar);
// The same for a menu of its own (the context menu).
void AssignMenuMnemonics(QMenu *menu);
