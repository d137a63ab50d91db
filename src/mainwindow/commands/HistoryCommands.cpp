// Undo and redo of the element list, and asking before a changed list is
// lost. The history records whatever the refresh finds changed, so every
// command, the table's own edits and dropped files are covered alike.
#include "MainCommands.h"

#include "Elements.h"
#include "StringTable.h"

#include <QAction>

#include <utility>

void TMainCommands::recordChange()
{
    Recorded recorded;
    if (m_recorded)
        recorded = *std::exchange(m_recorded, std::nullopt);
    else
        recorded = {listModified(), m_history.record(m_list)};
    if (recorded.newStep || recorded.wasModified != listModified())
        emit listStateChanged();
    updateHistoryActions();
}

void TMainCommands::settleOnWorker()
{
    const bool wasModified = listModified();
    m_recorded = Recorded{wasModified, m_history.record(m_list)};
    if (m_prepareRefresh)
        m_prepareRefresh();
}

// An empty list that no file names holds nothing worth saving.
bool TMainCommands::listModified() const
{
    return m_history.modified() && !(m_list.Count() == 0 && m_listFileName.isEmpty());
}

bool TMainCommands::settleChanges()
{
    recordChange();
    if (!listModified())
        return true;
    switch (m_prompts.SaveChanges(m_window, LocalText(QStringLiteral("SaveChanges")))) {
    case TSaveChoice::Save:
        saveList();
        return !listModified(); // a cancelled file dialog leaves it changed
    case TSaveChoice::Discard:
        return true;
    case TSaveChoice::Cancel:
        break;
    }
    return false;
}

void TMainCommands::markListSaved()
{
    m_history.record(m_list);
    m_history.markSaved();
    emit listStateChanged();
}

void TMainCommands::undo()
{
    if (m_history.undo(m_list))
        m_refresh();
    emit listStateChanged();
    updateHistoryActions();
}

void TMainCommands::redo()
{
    if (m_history.redo(m_list))
        m_refresh();
    emit listStateChanged();
    updateHistoryActions();
}

void TMainCommands::updateHistoryActions()
{
    m_actions[Undo]->setEnabled(m_history.canUndo());
    m_actions[Redo]->setEnabled(m_history.canRedo());
}
