// Work run as a user without special rights, for tests of permission bits.
#pragma once

#include <QByteArray>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs work in a child process as a user without special rights (nobody),
// so that permission bits deny access even when the tests run as root, and
// returns what it wrote. Without root the work runs here.
inline QByteArray asUnprivileged(const std::function<QByteArray()> &work)
{
    if (geteuid() != 0)
        return work();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const QByteArray result =
            (setgid(65534) == 0 && setuid(65534) == 0) ? work() : QByteArray("setuid failed");
        for (qsizetype at = 0; at < result.size();) {
            const ssize_t n = write(pipeFds[1], result.constData() + at, size_t(result.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        _exit(0);
    }
    close(pipeFds[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

