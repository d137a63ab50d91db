// Progress of a run on standard error: on a terminal one line rewritten in
// place, at most ten times a second; elsewhere (when asked for) a line per
// step and at most one a second while measuring. Off, it prints nothing.
// Warnings go through it so that they never share a line with the progress.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>

struct DiskWriteProgress;

class CliProgress {
public:
    CliProgress(bool enabled, bool terminal, FILE *stream = stderr);
    ~CliProgress();

    // A new step ("Measuring", "Collating", ...), shown at once.
    void step(const QString &text);
    // How far the measuring is; shown when the last report is old enough.
    void measuring(int done, int total, const QString &path);
    // How far writing the disks is; shown at each disk's start and when the
    // last report is old enough.
    void writing(const DiskWriteProgress &progress);
    // Shown on a line of its own when progress is on.
    void note(const QString &text);
    // Always shown, progress or not, on a line of its own.
    void warn(const QString &text);
    // Clears the progress line (a terminal keeps nothing of it).
    void finish();

private:
    void show(const QString &text);

    bool m_enabled;
    bool m_terminal;
    FILE *m_stream;
    bool m_lineOpen = false;
    QElapsedTimer m_sinceShown;
    int m_lastDisk = -1;
    int m_lastPhase = -1;
};
