// State that the job, the writers and libisofs's writer thread share while
// one job runs: the cancel flag, the first failure, the file being read and
// the bytes done. Every member is safe to use from any thread.
#pragma once

#include "MeasureProgress.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class DiskWriteControl {
public:
    void cancel()
    {
        m_cancelled.store(true, std::memory_order_relaxed);
        m_walk.cancel();
    }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // For the walk that reads a disk's trees: cancelled with the job.
    MeasureProgress *walkProgress() { return &m_walk; }

    // Keeps the first message until clearFailure (the cause, not its echoes).
    void fail(const QString &message);
    bool hasFailed() const { return m_failed.load(std::memory_order_acquire); }
    QString failure() const;
    void clearFailure();

    void setCurrentFile(const QString &file);
    QString currentFile() const;

    // Bytes of the current disk and phase, as its writer counts them.
    void addBytes(qint64 bytes) { m_bytes.fetch_add(bytes, std::memory_order_relaxed); }
    qint64 bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    void resetBytes() { m_bytes.store(0, std::memory_order_relaxed); }

    // Called by the writers on the job's thread as they go; calls the
    // reporter at most every 100 ms, or always when force.
    void setReporter(std::function<void()> reporter) { m_reporter = std::move(reporter); }
    void report(bool force = false);

private:
    std::atomic<bool> m_cancelled{false};
    MeasureProgress m_walk;
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_bytes{0};
    mutable QMutex m_mutex;
    QString m_failure;
    QString m_currentFile;
    std::function<void()> m_reporter;
    QElapsedTimer m_sinceReport;
};
