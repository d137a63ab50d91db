// Commands on the element list as a whole and on the selection.
#include "MainCommands.h"

#include "DialogFolders.h"
#include "Elements.h"
#include "OpenWithSystem.h"
#include "Settings.h"
#include "StringTable.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void TMainCommands::clearList()
{
    if (m_list.Count() == 0)
        return;
    // A changed list asks Save / Discard / Cancel, which answers "are you
    // sure" as well; a saved one asks as before.
    if (listModified()) {
        if (!settleChanges())
            return;
    } else if (!m_prompts.YesNo(m_window, LocalText(QStringLiteral("SureClear")))) {
        return;
    }
    m_list.Clear();
    m_listFileName.clear(); // the next "Save elements list" asks for a name
    // Clearing can be undone; the empty list itself is nothing to save.
    m_history.record(m_list);
    m_history.markSaved();
    m_refresh();
    emit listStateChanged(); // no file name and nothing to save: the plain title
}

void TMainCommands::removeSelected()
{
    if (!m_list.DeleteSelected())
        m_list.DeleteRange(m_list.Current, m_list.Current);
    m_refresh();
}

void TMainCommands::refreshElements()
{
    m_list.RefreshAll();
    m_refresh();
}

void TMainCommands::removeMissing()
{
    if (m_list.RemoveMissing())
        m_refresh();
}

void TMainCommands::removeEmpty()
{
    if (m_list.RemoveEmpty())
        m_refresh();
}

void TMainCommands::selectAll()
{
    m_list.SelectAll();
    m_refresh();
}

void TMainCommands::invertSelection()
{
    m_list.InvertSelection();
    m_refresh();
}

void TMainCommands::clearSelection()
{
    m_list.SelectNone();
    m_refresh();
}

void TMainCommands::checkCurrent()
{
    m_list.ToggleCheck(m_list.Current, false);
    m_refresh();
}

void TMainCommands::checkSelected()
{
    if (m_list.SetChecked(true, true))
        m_refresh();
}

void TMainCommands::checkAll()
{
    if (m_list.SetChecked(true, false))
        m_refresh();
}

void TMainCommands::uncheckSelected()
{
    if (m_list.SetChecked(false, true))
        m_refresh();
}

void TMainCommands::uncheckAll()
{
    if (m_list.SetChecked(false, false))
        m_refresh();
}

void TMainCommands::groupSelected()
{
    if (m_list.GroupSelected())
        m_refresh();
}

void TMainCommands::ungroupSelected()
{
    if (m_list.UngroupSelected())
        m_refresh();
}

// A repeated sort command reverses the order; any other sort in between
// starts over with the first direction.
void TMainCommands::sortByName()
{
    m_list.Sort(m_list.SortMode == smNameAsc ? smNameDesc : smNameAsc);
    m_refresh();
}

void TMainCommands::sortBySize()
{
    m_list.Sort(m_list.SortMode == smSizeDesc ? smSizeAsc : smSizeDesc);
    m_refresh();
}

void TMainCommands::sortByDisk()
{
    m_list.Sort(m_list.SortMode == smDiskAsc ? smDiskDesc : smDiskAsc);
    m_refresh();
}

// Opens the current element with the system's default program. Groups have
// no single thing to open; nothing refreshes. Without a program for the file
// the user is told so.
void TMainCommands::executeCurrent()
{
    const TElement *current = m_list.GetCurrent();
    if (!current || current->ItemCount() != 1)
        return;
    OpenWithSystem(QUrl::fromLocalFile(current->Items.front().Path));
}
