// The contract between the application's windows and the language files.
//
// A window that takes part in language files derives from TLocalizedWindow,
// has an objectName (its section name: "Main", "About", "Options") and states
// once, in LocalizedElements(), its named elements in their fixed order (the
// order it creates them in). The language file reader and writer walk these
// lists and tell the elements apart by kind, never by name:
//
//   QAction with the property "menuEntry" true   menu entry (caption, hint)
//   any other QAction                             action (caption, hint)
//   QToolButton                                   tool-bar button (caption, hint)
//   a page widget of a QTabWidget                 tab (caption = tab text, hint)
//   TRadioGroup                                   radio group (caption, items, hint)
//   QGroupBox, QAbstractButton, QLabel, QToolBar  caption and hint
//   QWidget with the property "panel" true        panel (caption property, hint)
//   any other QWidget                             hint only
//   anything else                                 ignored
//
// Captions are the widgets' own texts (text(), title(), windowTitle(), the
// tab text). Hints go through SetHint/GetHint so that a hint from a language
// file is always shown as plain text.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

class TLocalizedWindow {
public:
    virtual ~TLocalizedWindow() = default;
    // The window's named elements in its fixed order. Elements without a name
    // or whose name begins with "_" are passed over by the walk.
    virtual QList<QObject *> LocalizedElements() const = 0;
};

// Adds a top-level window (which must also be a TLocalizedWindow) to the
// application's window list that language files walk. Registration order is
// the initial order; from then on the most recently activated window comes
// first. A destroyed window leaves the list by itself.
void RegisterLocalizedWindow(QWidget *window);
// The registered windows, most recently active first.
QList<QWidget *> LocalizedWindows();

// The hint (tool-tip text) of an element, kept as plain text. The tool tip
// shown is the same text, escaped so that no markup in it is interpreted.
void SetHint(QObject *element, const QString &hint);
QString GetHint(const QObject *element);
