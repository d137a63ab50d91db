// Hints are kept as plain text in the dynamic property "hint"; what Qt shows
// as a tool tip is derived from it so that markup in a hint (which may come
// from a language file) is displayed literally, never interpreted.
#include "ElementKind.h"
#include "LocalizedWindow.h"

#include <QAction>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace {

constexpr char kHintProperty[] = "hint";

// Qt shows a tool tip as rich text when it looks like markup; such a hint is
// turned into markup that displays it as written, blanks and breaks included.
QString toolTipFor(const QString &hint)
{
    if (!Qt::mightBeRichText(hint))
        return hint;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + hint.toHtmlEscaped()
        + QStringLiteral("</p>");
}

} // namespace

void SetHint(QObject *element, const QString &hint)
{
    if (!element)
        return;
    element->setProperty(kHintProperty, hint);
    const QString tip = toolTipFor(hint);
    if (auto *a = qobject_cast<QAction *>(element)) {
        a->setToolTip(tip);
        a->setStatusTip(hint); // the status bar shows plain text
    } else if (auto *w = qobject_cast<QWidget *>(element)) {
        w->setToolTip(tip);
        if (QTabWidget *tabs = TabWidgetOfPage(w))
            tabs->setTabToolTip(tabs->indexOf(w), tip);
    }
}

QString GetHint(const QObject *element)
{
    if (!element)
        return {};
    const QVariant hint = element->property(kHintProperty);
    if (hint.isValid())
        return hint.toString();
    // Elements whose hint was never set through SetHint: a widget's own tool
    // tip (a tool button shows its action's), an action's status tip (its tool
    // tip falls back to its caption, which is no hint).
    if (const auto *a = qobject_cast<const QAction *>(element))
        return a->statusTip();
    if (const auto *w = qobject_cast<const QWidget *>(element))
        return w->toolTip();
    return {};
}
