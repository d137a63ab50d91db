#include "MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QSet>
#include <QWidget>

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

void assign(const QList<QAction *> &actions, const QSet<QChar> &reserved = {})
{
    QSet<QChar> taken = reserved;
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

// The letters whose Alt+letter is a command's key in window: an underlined
// letter of the menu bar claims Alt+letter as well, and a key claimed twice
// runs neither ("E&xtras" beside Exit's Alt+X).
QSet<QChar> altLettersOfCommands(const QWidget *window)
{
    QSet<QChar> letters;
    if (!window)
        return letters;
    for (const QAction *action : window->actions()) {
        for (const QKeySequence &key : action->shortcuts()) {
            if (key.count() != 1 || key[0].keyboardModifiers() != Qt::AltModifier)
                continue;
            const int k = key[0].key();
            if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
                letters.insert(QChar(k).toLower());
        }
    }
    return letters;
}

} // namespace

void AssignMenuMnemonics(QMenuBar *menuBar)
{
    assign(menuBar->actions(), altLettersOfCommands(menuBar->window()));
}

void AssignMenuMnemonics(QMenu *menu)
{
    assign(menu->actions());
}
