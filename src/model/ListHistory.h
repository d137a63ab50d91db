// The undo and redo history of the element list, and whether the list has
// changed since it was opened or saved.
//
// The owner calls record() after anything may have changed the list (the
// window does so on every refresh); a change of content (TListSnapshot::
// sameContent) becomes a new state that Undo can go back from. A change of
// measures alone updates the present state without a new step.
#pragma once

#include "ListSnapshot.h"

#include <deque>
#include <vector>

class TListHistory {
public:
    // The most steps kept for Undo; older ones are dropped.
    static constexpr int MaxSteps = 100;

    // Starts with list as the saved state and nothing to undo or redo.
    explicit TListHistory(const TElements &list);

    // Forgets every step; list becomes the present, saved state.
    void reset(const TElements &list);
    // Returns true when list's content differs from the present state and
    // so became a new step (which clears Redo).
    bool record(const TElements &list);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Restore the state before (after) the present one into list; false,
    // changing nothing, when there is none.
    bool undo(TElements &list);
    bool redo(TElements &list);

    // The present state is what the list file holds now.
    void markSaved() { m_savedId = m_present.id; }
    // The present state is not the one last opened or saved.
    bool modified() const { return m_present.id != m_savedId; }

private:
    struct State {
        TListSnapshot snapshot;
        quint64 id = 0;
    };
    State take(const TElements &list);

    std::deque<State> m_undo;
    std::vector<State> m_redo;
    State m_present;
    quint64 m_nextId = 1;
    quint64 m_savedId = 0;
};
