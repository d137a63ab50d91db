// Ends the program as the user would when the system asks it to end
// (SIGTERM at logout or from "kill", SIGINT from Ctrl+C in a terminal, SIGHUP
// when the terminal goes): every window is closed in the event loop, so the
// main window saves its settings as on "Exit". Without this the process would
// end at once and lose them.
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

private:
    void closeWindows();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
