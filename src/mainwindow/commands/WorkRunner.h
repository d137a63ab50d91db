// Runs one piece of long work on a worker thread while the window keeps
// answering: the caller waits in a local event loop, so the window can be
// moved, resized and repainted, and the progress dialog appears when the work
// lasts longer than about half a second.
//
// While work runs, busy() is true and busyChanged tells the window to disable
// whatever would touch the data the work uses. One piece of work at a time.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class TProgressDialog;

class TWorkRunner : public QObject {
    Q_OBJECT
public:
    struct Job {
        QString task;                    // the dialog's first line
        std::function<bool()> work;      // on the worker thread; false: it was cancelled
        std::function<void()> cancel;    // on the window's thread; work then ends soon
        std::function<QString()> detail; // on the window's thread, polled; may be empty
    };

    // window: the dialog's parent.
    explicit TWorkRunner(QWidget *window);

    // Runs job.work and returns what it returned; an exception it throws is
    // thrown here again. Returns only once the worker has ended.
    bool run(const Job &job);
    bool busy() const { return m_busy; }
    // Asks the running work to stop (as Cancel does); nothing when idle.
    void cancel();

    TProgressDialog *dialog() const { return m_dialog; }

    // How long the work runs before the dialog appears, and how often it
    // shows the work's detail.
    static constexpr int ShowDelayMs = 500;
    static constexpr int PollMs = 50;

signals:
    void busyChanged(bool busy);

private:
    TProgressDialog *m_dialog;
    std::function<void()> m_cancel;
    bool m_busy = false;
};
