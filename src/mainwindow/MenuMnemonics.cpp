#include "MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// The property names ElementCaption knows (ElementKind.cpp).
const char *const PlainText = "plainText";
const char *const ShownText = "shownText";

// The caption without a mnemonic added here before.
QString plainCaption(const QAction *action)
{
    const QString text = action->text();
    return action->property(ShownText).toString() == text && !text.isEmpty()
        ? action->property(PlainText).toString()
        : text;
}

// The letter a caption's own "&" marks, or a null QChar.
QChar ownMnemonic(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

qsizetype choose(const QString &text, const QSet<QChar> &taken)
{
    // First letters of words first, then any letter or digit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
        if (wordStart && text.at(i).isLetterOrNumber() && !taken.contains(text.at(i).toLower()))
            return i;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).isLetterOrNumber() && !taken.contains(text.at(i).toLower()))
            return i;
    return -1;
}

void assign(const QList<QAction *> &actions)
{
    QSet<QChar> taken;
    QList<QAction *> open;
    for (QAction *action : actions) {
        // Only the window's own entries: the Languages and Recent lists
        // entries are names, not captions.
        if (action->isSeparator() || !action->property("menuEntry").toBool())
            continue;
        const QString plain = plainCaption(action);
        if (action->text() != plain)
            action->setText(plain);
        const QChar own = ownMnemonic(plain);
        if (!own.isNull())
            taken.insert(own);
        else
            open << action;
        if (QMenu *menu = action->menu())
            assign(menu->actions());
    }
    for (QAction *action : std::as_const(open)) {
        const QString plain = action->text();
        const qsizetype at = choose(plain, taken);
        if (at < 0)
            continue;
        taken.insert(plain.at(at).toLower());
        QString shown = plain;
        shown.insert(at, u'&');
        action->setProperty(PlainText, plain);
        action->setProperty(ShownText, shown);
        action->setText(shown);
    }
}

} // namespace

void AssignMenuMnemonics(QMenuBar *menuBar)
{
    assign(menuBar->actions());
}

void AssignMenuMnemonics(QMenu *menu)
{
    assign(menu->actions());
}
