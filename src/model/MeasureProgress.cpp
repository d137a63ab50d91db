/*
 * Guards the path text with a mutex; the counters are atomics.
 */
#include "MeasureProgress.h"

QString MeasureProgress::currentPath() const
{
    QMutexLocker locker(&m_lock);
    return m_path;
}

void MeasureProgress::setCurrentPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_path = path;
}
