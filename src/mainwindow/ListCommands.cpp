// Opening and saving the element list file. ListFileName remembers the file
// last opened or saved, so that "Save elements list" can write it again.
#include "MainForm.h"

namespace {

TFileDialogRequest listDialogRequest(const TMain &main)
{
    TFileDialogRequest request;
    request.Folder = main.ListDialogFolder;
    request.Filter = main.ListDialogFilter;
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

} // namespace

// A name that names no file still becomes ListFileName (the list stays as it
// was), so a following "Save elements list" creates that file. A failed read
// ends the command before the name is taken and before the refresh.
void TMain::actOpenListExecute()
{
    const QString name = Prompts.OpenFile(this, listDialogRequest(*this));
    if (!name.isEmpty()) {
        m_elements->LoadFromFile(name);
        ListFileName = name;
    }
    Up();
}

void TMain::actSaveListExecute()
{
    if (ListFileName.isEmpty()) {
        actSaveListAsExecute();
        return;
    }
    m_elements->SaveToFile(ListFileName);
}

// The name is remembered only after the file was written.
void TMain::actSaveListAsExecute()
{
    if (m_elements->Count() == 0)
        return;
    TFileDialogRequest request = listDialogRequest(*this);
    request.FileName = QStringLiteral("List");
    request.ConfirmOverwrite = true;
    const QString name = Prompts.SaveFile(this, request);
    if (name.isEmpty())
        return;
    m_elements->SaveToFile(name);
    ListFileName = name;
}
