// The kinds of named elements that language files know, told apart by class
// and marker properties as LocalizedWindow.h lays down, with access to their
// captions. The language file reader and writer know kinds, never names.
#pragma once

#include <QString>

class QObject;
class QTabWidget;
class QWidget;

enum class TElementKind {
    Ignored,    // menus as a whole, non-widget objects: no text at all
    MenuEntry,  // QAction with the property "menuEntry" true
    Action,     // any other QAction
    ToolButton, // QToolButton
    Tab,        // a page widget of a QTabWidget
    RadioGroup, // TRadioGroup: caption, items
    Captioned,  // QGroupBox, QAbstractButton, QLabel, QToolBar
    Panel,      // QWidget with the property "panel" true
    HintOnly,   // any other QWidget
};

TElementKind ElementKindOf(const QObject *element);
bool KindHasCaption(TElementKind kind);
bool KindHasHint(TElementKind kind);

// A separator QAction, or a tool button that shows one.
bool IsSeparatorElement(const QObject *element);

// The caption of an element of a kind that has one: the action's or widget's
// own text, a tab's tab text, a group's title, a tool bar's window title, a
// panel's property "caption". Empty for other kinds.
QString ElementCaption(const QObject *element);
// Sets the caption as plain text: a label is switched to plain text first, so
// no markup a language file brings is ever interpreted.
void SetElementCaption(QObject *element, const QString &caption);

// The tab widget that shows page as one of its tabs, or null.
QTabWidget *TabWidgetOfPage(const QWidget *page);

// An element name as a key: with trailing decimal digits removed when strip
// is true ("mniCheckCurrent1" and "N5" give "mniCheckCurrent" and "N").
QString ElementKey(const QString &name, bool strip);
