/*
 * Carries SIGTERM, SIGINT and SIGHUP into the Qt event loop through a pipe. The handler writes a
 * byte to the end held in g_wakeFd; the notifier on the other end then calls readSignals, which
 * emits endRequested. Handlers are installed last and removed first, so the pipe is there while
 * they are.
 */
#include "CloseOnSignal.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe the handler wakes the event loop through. A
// signal handler can reach nothing else; set while a CloseOnSignal lives.
std::atomic<int> g_wakeFd{-1};

extern "C" void onSignal(int)
{
    const int fd = g_wakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

} // namespace

CloseOnSignal::CloseOnSignal(QObject *parent)
    : QObject(parent)
{
    // Without a pipe no handler is installed, and the signals keep the handling they had.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_wakeFd.store(m_pipe[1]);
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignal::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

CloseOnSignal::~CloseOnSignal()
{
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    g_wakeFd.store(-1);
    for (const int fd : m_pipe)
        if (fd >= 0)
            ::close(fd);
}

void CloseOnSignal::readSignals()
{
    char bytes[16];
    // The pipe is non-blocking, so read fails once it is empty and ends the loop.
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    emit endRequested();
}
