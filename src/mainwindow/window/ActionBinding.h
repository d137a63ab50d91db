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
// A toolbar button: as LinkButton, and enabled while the command is. The
// button keeps its own picture, caption and hint: a button made the
// command's default action would take the command's empty picture back at
// every change of the command (its enabled state follows the list) and then
// show its caption, clipped, instead.
void LinkToolButton(QAbstractButton *button, QAction *command);
