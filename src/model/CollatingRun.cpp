#include "CollatingRun.h"

CollatingRun::CollatingRun(TElements &list, int maxDisks, const CollateProgress &progress)
    : m_list(list), m_maxDisks(maxDisks), m_progress(progress)
{
    // Only a run that can be cancelled needs to know how to go back.
    if (!m_progress)
        return;
    m_before.reserve(list.Items.size());
    for (const auto &e : list.Items)
        m_before.emplace_back(e.get(), e->DiskNo);
    m_sortMode = list.SortMode;
    m_stale = list.Stale;
    m_distributable = list.Distributable;
}

CollatingRun::~CollatingRun()
{
    m_list.m_candidates = nullptr;
}

void CollatingRun::start(CandidateIndex *index)
{
    m_list.m_candidates = index;
    m_inUse = m_list.UsedDiskCount;
}

int CollatingRun::nextDiskNumber()
{
    ++m_number;
    // The fixed disks sit in the table from index 4 on, sorted by number;
    // the table is not rebuilt during a run.
    while (m_fixed < m_list.UsedDiskCount && m_list.Disks[4 + m_fixed].Number == m_number) {
        ++m_fixed;
        ++m_number;
    }
    return m_number;
}

bool CollatingRun::diskDone(qint64 bytesLeft)
{
    ++m_made;
    if (m_progress && !m_progress(m_made, bytesLeft)) {
        restore();
        return false;
    }
    return ++m_inUse != m_maxDisks;
}

void CollatingRun::restore()
{
    m_cancelled = true;
    m_list.m_candidates = nullptr;
    // The run changes the order and the numbers, never the membership: every
    // element of the list is one of those noted.
    for (auto &owned : m_list.Items)
        (void)owned.release();
    m_list.Items.clear();
    for (const auto &[e, disk] : m_before) {
        m_list.Items.emplace_back(e);
        e->DiskNo = disk;
    }
    m_list.SortMode = m_sortMode;
    m_list.Stale = m_stale;
    m_list.Distributable = m_distributable;
    m_list.CalcDisks();
}
