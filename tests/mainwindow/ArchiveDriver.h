// Drives the archive's dialogs as a user would: a command is triggered and,
// at each turn of the event loop, onDialog is given the modal dialog named
// name until it answers true (it then closes the dialog, or opens the next).
#pragma once

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

struct ModalStep {
    QString name;
    std::function<bool(QWidget *)> act;
};

// Runs steps in order on the modal dialogs that open while command runs.
inline void driveModal(QAction *command, QList<ModalStep> steps)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || steps.isEmpty() || modal->objectName() != steps.first().name)
            return;
        if (steps.first().act(modal))
            steps.removeFirst();
    });
    poll.start();
    command->trigger();
    poll.stop();
}
