#include "WorkRunner.h"

#include "ProgressDialog.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>

namespace {

// How much lower than the window's thread the work runs (nice steps). On a
// busy machine the window's thread then gets the core first when its timers
// and events are due, and the work takes what the window leaves: it still
// gets every core the window does not use. Threads the work starts (the
// parallel folder walk) inherit it.
constexpr int kWorkNiceSteps = 5;

void lowerThisThread()
{
    const pid_t self = gettid();
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, id_t(self));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(self), qMin(current + kWorkNiceSteps, 19));
}

} // namespace

TWorkRunner::TWorkRunner(QWidget *window)
    : QObject(window)
    , m_dialog(new TProgressDialog(window))
{
    connect(m_dialog, &TProgressDialog::cancelRequested, this, &TWorkRunner::cancel);
}

void TWorkRunner::cancel()
{
    if (m_busy && m_cancel)
        m_cancel();
}

bool TWorkRunner::run(const Job &job)
{
    if (m_busy)
        return false;

    bool result = false;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        lowerThisThread();
        try {
            result = job.work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    m_busy = true;
    m_cancel = job.cancel;
    m_dialog->reset(bool(job.cancel));
    m_dialog->setTask(job.task);
    m_dialog->setDetail(job.detail ? job.detail() : QString());
    emit busyChanged(true);

    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, m_dialog, &QDialog::show);
    QTimer pollTimer;
    connect(&pollTimer, &QTimer::timeout, m_dialog, [this, &job] {
        if (job.detail)
            m_dialog->setDetail(job.detail());
    });
    worker->start();
    showTimer.start(ShowDelayMs);
    pollTimer.start(PollMs);
    // The worker may have ended before the loop runs; finished was then
    // already emitted and would not quit it.
    if (!worker->isFinished())
        loop.exec(QEventLoop::AllEvents);
    worker->wait();

    showTimer.stop();
    pollTimer.stop();
    m_dialog->hide();
    m_cancel = nullptr;
    m_busy = false;
    emit busyChanged(false);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
