// Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) while the disks are written: the handler only
// sets the job's cancel flag (one lock-free atomic store, async-signal-safe);
// the job then removes the disk it was writing and returns. A second signal
// ends the program at once (the handler is reset after the first).
#pragma once

#include <signal.h>

class DiskWriteControl;
class DiskWriteJob;

class CliInterrupt {
public:
    // Installs the handlers for job, which must outlive this object.
    explicit CliInterrupt(DiskWriteJob &job);
    // The same for work cancelled through its control (parity, repair).
    explicit CliInterrupt(DiskWriteControl &control);
    // Restores the handlers that were there before.
    ~CliInterrupt();

    CliInterrupt(const CliInterrupt &) = delete;
    CliInterrupt &operator=(const CliInterrupt &) = delete;

    // The signal caught since construction, 0 for none.
    int caughtSignal() const;

    // Ends the process by signal with its default action, so that a calling
    // shell sees the program stopped by it (status 130 for SIGINT) and stops
    // its script too.
    [[noreturn]] static void endBy(int signal);

private:
    CliInterrupt(DiskWriteJob *job, DiskWriteControl *control);

    struct sigaction m_previousInt {};
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};
