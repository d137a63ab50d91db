// Menu entries and buttons that show a command, the way a linked control
// follows its action: a click runs the command; when the command's caption
// changes (a language file may set it), the entry takes the new caption,
// while a caption given to the entry itself stays until then. Check state
// follows the command.
#pragma once

class QAbstractButton;
class QAction;

// entry becomes a menu entry (property "menuEntry") that runs command. Its
// shortcut is shown in the menu but only the command's shortcut is live.
void LinkMenuEntry(QAction *entry, QAction *command);
// button runs command when clicked and shows its caption and check state.
void LinkButton(QAbstractButton *button, QAction *command);
