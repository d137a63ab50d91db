#include "ActionBinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

namespace {

// Calls apply(text) whenever the command's caption changes, not on its other
// changes (check state, shortcut), so that an entry's own caption survives those.
template <typename Apply> void followCaption(QAction *command, QObject *follower, Apply apply)
{
    auto last = std::make_shared<QString>(command->text());
    QObject::connect(command, &QAction::changed, follower, [command, last, apply] {
        if (command->text() != *last) {
            *last = command->text();
            apply(*last);
        }
    });
}

} // namespace

void LinkMenuEntry(QAction *entry, QAction *command)
{
    entry->setProperty("menuEntry", true);
    if (entry->text().isEmpty())
        entry->setText(command->text());
    entry->setShortcut(command->shortcut());
    entry->setShortcutContext(Qt::WidgetShortcut); // shown, not live: the command owns the key
    entry->setCheckable(command->isCheckable());
    entry->setChecked(command->isChecked());
    followCaption(command, entry, [entry](const QString &text) { entry->setText(text); });
    QObject::connect(command, &QAction::changed, entry, [entry, command] {
        entry->setCheckable(command->isCheckable());
        entry->setChecked(command->isChecked());
    });
    QObject::connect(entry, &QAction::triggered, command, [entry, command] {
        // The entry flipped its own check mark; the command flips its own.
        entry->setChecked(command->isChecked());
        command->trigger();
    });
}

void LinkButton(QAbstractButton *button, QAction *command)
{
    if (button->text().isEmpty())
        button->setText(command->text());
    button->setCheckable(command->isCheckable());
    button->setChecked(command->isChecked());
    followCaption(command, button, [button](const QString &text) { button->setText(text); });
    QObject::connect(command, &QAction::changed, button, [button, command] {
        if (command->isCheckable())
            button->setChecked(command->isChecked());
    });
    QObject::connect(button, &QAbstractButton::clicked, command, [button, command] {
        button->setChecked(command->isChecked());
        command->trigger();
    });
}

void LinkToolButton(QAbstractButton *button, QAction *command)
{
    LinkButton(button, command);
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
}
