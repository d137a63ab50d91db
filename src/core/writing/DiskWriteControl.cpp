/*
 * Guards the failure text and current file with one mutex, and limits how often the job's reporter
 * runs.
 */
#include "DiskWriteControl.h"

void DiskWriteControl::fail(const QString &message)
{
    QMutexLocker lock(&m_mutex);
    if (m_failed.load(std::memory_order_relaxed))
        return;
    m_failure = message;
    // Stored after the message and with release order, so a thread that sees hasFailed() true also
    // sees the message's write as done.
    m_failed.store(true, std::memory_order_release);
}

QString DiskWriteControl::failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

void DiskWriteControl::clearFailure()
{
    QMutexLocker lock(&m_mutex);
    m_failure.clear();
    m_failed.store(false, std::memory_order_release);
}

void DiskWriteControl::setCurrentFile(const QString &file)
{
    QMutexLocker lock(&m_mutex);
    m_currentFile = file;
}

QString DiskWriteControl::currentFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentFile;
}

void DiskWriteControl::report(bool force)
{
    if (!m_reporter)
        return;
    // An unstarted timer is not valid, so the first report goes through.
    if (!force && m_sinceReport.isValid() && m_sinceReport.elapsed() < 100)
        return;
    m_sinceReport.start();
    m_reporter();
}
