#include "CliInterrupt.h"

#include "DiskWriteJob.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

// A signal handler reaches nothing but statics: these two are all the state
// it touches, set while one CliInterrupt lives.
std::atomic<DiskWriteJob *> g_job{nullptr};
std::atomic<DiskWriteControl *> g_control{nullptr};
std::atomic<int> g_caught{0};

static_assert(std::atomic<DiskWriteJob *>::is_always_lock_free && std::atomic<int>::is_always_lock_free
                  && std::atomic<bool>::is_always_lock_free,
              "the signal handler may only use lock-free atomics");

extern "C" void onSignal(int signal)
{
    g_caught.store(signal, std::memory_order_relaxed);
    if (DiskWriteJob *job = g_job.load(std::memory_order_relaxed))
        job->cancel(); // an atomic store of the job's control
    if (DiskWriteControl *control = g_control.load(std::memory_order_relaxed))
        control->cancel();
}

} // namespace

CliInterrupt::CliInterrupt(DiskWriteControl &control)
    : CliInterrupt(static_cast<DiskWriteJob *>(nullptr), &control)
{
}

CliInterrupt::CliInterrupt(DiskWriteJob &job)
    : CliInterrupt(&job, nullptr)
{
}

CliInterrupt::CliInterrupt(DiskWriteJob *job, DiskWriteControl *control)
{
    g_caught.store(0);
    g_job.store(job);
    g_control.store(control);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a read or write that the signal interrupts goes on, so that
    // the cancel is seen as a cancel and never as a failed read.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &m_previousInt);
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGHUP, &action, &m_previousHup); // the terminal closed
}

CliInterrupt::~CliInterrupt()
{
    sigaction(SIGINT, &m_previousInt, nullptr);
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGHUP, &m_previousHup, nullptr);
    g_job.store(nullptr);
    g_control.store(nullptr);
}

int CliInterrupt::caughtSignal() const
{
    return g_caught.load();
}

void CliInterrupt::endBy(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal); // not reached: the default action ends the process
}
