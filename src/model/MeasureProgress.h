// What a running measure has done so far, and the way to stop it. The measure
// writes from its worker threads; any other thread (a progress dialog's timer)
// reads and cancels. Every member may be called from any thread at any time.
#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>

class MeasureProgress {
public:
    // Files (and links and other non-folders) measured and their bytes so far.
    qint64 files() const { return m_files.load(std::memory_order_relaxed); }
    qint64 bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    // The folder or path measured lately, as DecodeFileName gives it (pass it
    // through ShownFileName to show it); empty before the first one.
    QString currentPath() const;

    // The measure stops within a fifth of a second (on a local file system;
    // a call the system blocks in, on a hung network drive, ends first) and
    // reports itself cancelled; whatever it measured is thrown away.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // For the measure.
    void add(qint64 files, qint64 bytes)
    {
        m_files.fetch_add(files, std::memory_order_relaxed);
        m_bytes.fetch_add(bytes, std::memory_order_relaxed);
    }
    void setCurrentPath(const QString &path);

private:
    std::atomic<qint64> m_files{0};
    std::atomic<qint64> m_bytes{0};
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_lock; // guards m_path
    QString m_path;
};
