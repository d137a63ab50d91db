#include "ListHistory.h"

#include <utility>

TListHistory::TListHistory(const TElements &list)
{
    reset(list);
}

TListHistory::State TListHistory::take(const TElements &list)
{
    // A new state shares the present's rows of paths where they are the same.
    return State{TListSnapshot::of(list, &m_present.snapshot), m_nextId++};
}

void TListHistory::reset(const TElements &list)
{
    m_undo.clear();
    m_redo.clear();
    m_present = take(list);
    m_savedId = m_present.id;
}

bool TListHistory::record(const TElements &list)
{
    if (m_present.snapshot.sameContent(list)) {
        // Measured again, or only the cursor moved: the present state keeps
        // its identity so that "modified" does not change.
        if (!m_present.snapshot.sameMeasures(list))
            m_present.snapshot = TListSnapshot::of(list, &m_present.snapshot);
        return false;
    }
    State next = take(list);
    m_undo.push_back(std::move(m_present));
    if (int(m_undo.size()) > MaxSteps)
        m_undo.pop_front();
    m_redo.clear();
    m_present = std::move(next);
    return true;
}

bool TListHistory::undo(TElements &list)
{
    record(list);
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(m_present));
    m_present = std::move(m_undo.back());
    m_undo.pop_back();
    m_present.snapshot.restoreTo(list);
    return true;
}

bool TListHistory::redo(TElements &list)
{
    if (record(list) || m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_present));
    m_present = std::move(m_redo.back());
    m_redo.pop_back();
    m_present.snapshot.restoreTo(list);
    return true;
}
