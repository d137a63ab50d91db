// Drives File > "Write disks..." as a user would: the command is triggered
// and, at each turn of the event loop, onDialog is given the Write disks
// dialog (modal) until it answers true, then onProgress the progress dialog
// (which leaves the window open to its close button) until it answers true.
#pragma once

#include "FindNamed.h"
#include "WriteDisksProgress.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void driveWriteDisks(QAction *writeDisks, const std::function<bool(QWidget *)> &onDialog,
                            const std::function<bool(QWidget *)> &onProgress)
{
    bool dialogDone = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QStringLiteral("WriteDisksProgress"))
                    modal = w;
        if (!modal)
            return;
        if (!dialogDone && modal->objectName() == QStringLiteral("WriteDisksDialog"))
            dialogDone = onDialog(modal);
        else if (modal->objectName() == QStringLiteral("WriteDisksProgress") && onProgress(modal))
            poll.stop();
    });
    poll.start();
    writeDisks->trigger();
    poll.stop();
}

// An onProgress that waits for the writing to finish and closes the progress
// dialog (its Cancel button says "Close" by then).
inline bool closeWhenFinished(QWidget *progress)
{
    if (!static_cast<TWriteDisksProgress *>(progress)->finished())
        return false;
    testsupport::named<QPushButton>(progress, "btnCancelWrite")->click();
    return true;
}
