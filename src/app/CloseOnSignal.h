// Hears the system ask the program to end (SIGTERM at logout or from "kill",
// SIGINT from Ctrl+C in a terminal, SIGHUP when the terminal goes) and says
// so in the event loop, where the window can end its work, keep its list and
// write its settings (TMain::endSession). Without this the process would end
// at once and lose them.
#pragma once

#include <QObject>

class QSocketNotifier;

class CloseOnSignal : public QObject {
    Q_OBJECT
public:
    // One instance at a time, made after the application object; the signals
    // get their default handling back when it is destroyed.
    explicit CloseOnSignal(QObject *parent = nullptr);
    ~CloseOnSignal() override;

signals:
    // A signal arrived (once per turn of the event loop, however many did).
    void endRequested();

private:
    void readSignals();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
