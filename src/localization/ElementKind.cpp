/*
 * Sorts Qt objects into kinds and reads or sets a caption in the place where each kind stores it.
 * ElementKindOf decides from class, parent and marker properties; ElementCaption and
 * SetElementCaption both switch on its answer, so their static casts rely on tests already passed.
 * A tab page's caption lives in the tab widget, which TabWidgetOfPage finds from the page's
 * parents. No state is kept here: everything is looked up in the object at each call.
 */
#include "ElementKind.h"

#include "RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// The order of the tests decides when several fit. A tool button is also a QAbstractButton, so it
// must come before the captioned classes; a group box used as a tab page must give Tab, so that
// its tab text and not its title is the caption.
TElementKind ElementKindOf(const QObject *element)
{
    if (!element)
        return TElementKind::Ignored;
    if (qobject_cast<const QAction *>(element))
        return element->property("menuEntry").toBool() ? TElementKind::MenuEntry
                                                       : TElementKind::Action;
    const auto *w = qobject_cast<const QWidget *>(element);
    // A null w here means an object that is neither an action nor a widget.
    if (!w || qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w))
        return TElementKind::Ignored;
    if (qobject_cast<const QToolButton *>(w))
        return TElementKind::ToolButton;
    if (TabWidgetOfPage(w))
        return TElementKind::Tab;
    if (qobject_cast<const TRadioGroup *>(w))
        return TElementKind::RadioGroup;
    if (qobject_cast<const QGroupBox *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QLabel *>(w) || qobject_cast<const QToolBar *>(w))
        return TElementKind::Captioned;
    // Comes after the captioned classes, so a label marked as a panel stays Captioned and keeps
    // using its own text.
    if (w->property("panel").toBool())
        return TElementKind::Panel;
    return TElementKind::HintOnly;
}

bool KindHasCaption(TElementKind kind)
{
    return kind != TElementKind::Ignored && kind != TElementKind::HintOnly;
}

bool KindHasHint(TElementKind kind)
{
    return kind != TElementKind::Ignored;
}

bool IsSeparatorElement(const QObject *element)
{
    if (const auto *a = qobject_cast<const QAction *>(element))
        return a->isSeparator();
    if (const auto *b = qobject_cast<const QToolButton *>(element))
        return b->defaultAction() && b->defaultAction()->isSeparator();
    return false;
}

QString ElementCaption(const QObject *element)
{
    switch (ElementKindOf(element)) {
    case TElementKind::MenuEntry:
    case TElementKind::Action: {
        // A mnemonic the window added to the shown caption (MenuMnemonics.h)
        // is no part of the caption.
        const auto *action = static_cast<const QAction *>(element);
        const QVariant shown = action->property("shownText");
        // The stored pair counts only while the action still shows shownText. With shownText
        // "&Open", plainText "Open" and text "&Open" the result is "Open"; once the text has been
        // set to "Close", the pair is out of date and "Close" is returned.
        if (shown.isValid() && shown.toString() == action->text())
            return action->property("plainText").toString();
        return action->text();
    }
    case TElementKind::Tab: {
        const auto *page = static_cast<const QWidget *>(element);
        // Not null: ElementKindOf answers Tab only after this same call has found a tab widget.
        const QTabWidget *tabs = TabWidgetOfPage(page);
        return tabs->tabText(tabs->indexOf(page));
    }
    case TElementKind::ToolButton:
    case TElementKind::RadioGroup:
    case TElementKind::Captioned:
        if (const auto *g = qobject_cast<const QGroupBox *>(element))
            return g->title();
        if (const auto *b = qobject_cast<const QAbstractButton *>(element))
            return b->text();
        if (const auto *l = qobject_cast<const QLabel *>(element))
            return l->text();
        if (const auto *t = qobject_cast<const QToolBar *>(element))
            return t->windowTitle();
        return {};
    case TElementKind::Panel:
        return element->property("caption").toString();
    case TElementKind::HintOnly:
    case TElementKind::Ignored:
        break;
    }
    return {};
}

void SetElementCaption(QObject *element, const QString &caption)
{
    switch (ElementKindOf(element)) {
    case TElementKind::MenuEntry:
    case TElementKind::Action:
        static_cast<QAction *>(element)->setText(caption);
        return;
    case TElementKind::Tab: {
        auto *page = static_cast<QWidget *>(element);
        QTabWidget *tabs = TabWidgetOfPage(page);
        tabs->setTabText(tabs->indexOf(page), caption);
        return;
    }
    case TElementKind::ToolButton:
    case TElementKind::RadioGroup:
    case TElementKind::Captioned:
        if (auto *g = qobject_cast<QGroupBox *>(element)) {
            g->setTitle(caption);
        } else if (auto *b = qobject_cast<QAbstractButton *>(element)) {
            b->setText(caption);
        } else if (auto *l = qobject_cast<QLabel *>(element)) {
            l->setTextFormat(Qt::PlainText);
            l->setText(caption);
        } else if (auto *t = qobject_cast<QToolBar *>(element)) {
            t->setWindowTitle(caption);
        }
        return;
    case TElementKind::Panel:
        element->setProperty("caption", caption);
        return;
    case TElementKind::HintOnly:
    case TElementKind::Ignored:
        return;
    }
}

QTabWidget *TabWidgetOfPage(const QWidget *page)
{
    // A page sits in the tab widget's stack, which is a direct child of it.
    const auto *stack = page ? qobject_cast<const QStackedWidget *>(page->parentWidget()) : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    // The parents alone prove nothing, as a stacked widget put directly into a tab widget would
    // pass too; indexOf must know the page. Callers can therefore use the index without testing
    // for -1.
    return tabs && tabs->indexOf(const_cast<QWidget *>(page)) >= 0 ? tabs : nullptr;
}

QString ElementKey(const QString &name, bool strip)
{
    if (!strip)
        return name;
    // Walks back from the end, so digits inside a name stay: "a1b22" gives "a1b". Only 0 to 9
    // count, and a name of digits alone gives an empty key.
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) >= u'0' && name.at(end - 1) <= u'9')
        --end;
    return name.left(end);
}
