// Opening and saving the element list file. The list file last opened or
// saved is remembered, so that "Save elements list" can write it again.
#include "MainCommands.h"

#include "Elements.h"

TFileDialogRequest TMainCommands::listDialogRequest() const
{
    TFileDialogRequest request;
    request.Folder = m_listDialogFolder;
    request.Filter = m_listDialogFilter;
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

// A name that names no file still becomes the list file name (the list stays
// as it was), so a following "Save elements list" creates that file. A failed
// read ends the command before the name is taken and before the refresh.
void TMainCommands::openList()
{
    if (!settleChanges())
        return;
    const QString name = m_prompts.OpenFile(m_window, listDialogRequest());
    if (!name.isEmpty())
        openListFile(name);
    else
        m_refresh();
}

void TMainCommands::openListFile(const QString &name)
{
    m_list.LoadFromFile(name);
    m_listFileName = name;
    // An opened list starts a history of its own.
    m_history.reset(m_list);
    emit listStateChanged();
    updateHistoryActions();
    m_refresh();
}

void TMainCommands::saveList()
{
    if (m_listFileName.isEmpty()) {
        saveListAs();
        return;
    }
    m_list.SaveToFile(m_listFileName);
    markListSaved();
}

// The name is remembered only after the file was written.
void TMainCommands::saveListAs()
{
    if (m_list.Count() == 0)
        return;
    TFileDialogRequest request = listDialogRequest();
    request.FileName = QStringLiteral("List");
    request.ConfirmOverwrite = true;
    const QString name = m_prompts.SaveFile(m_window, request);
    if (name.isEmpty())
        return;
    m_list.SaveToFile(name);
    m_listFileName = name;
    markListSaved();
}
