// Opening and saving the element list file. The list file last opened or
// saved is remembered, so that "Save elements list" can write it again.
#include "MainCommands.h"

#include "DialogFolders.h"
#include "Elements.h"
#include "FileNameCodec.h"
#include "Settings.h"
#include "StringTable.h"
#include "ListFileForm.h"
#include "WorkRunner.h"

#include <atomic>

QString TMainCommands::listDialogFolder() const
{
    return DialogFolder(m_settings, DialogPurpose::Lists);
}

void TMainCommands::setListDialogFolder(const QString &folder)
{
    RememberDialogFolder(m_settings, DialogPurpose::Lists, folder, true);
}

TFileDialogRequest TMainCommands::listDialogRequest() const
{
    TFileDialogRequest request;
    request.Folder = listDialogFolder();
    request.Filter = m_listDialogFilter;
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

// Names the list file would not give back (a line break in a name, a ";" the
// file cannot tell apart) are named before anything is written, so that no
// element is split or changed without the user's word.
bool TMainCommands::confirmListLosses()
{
    const std::vector<TListFileLoss> losses = m_list.ListFileLosses();
    if (losses.empty())
        return true;
    constexpr size_t shownAtMost = 20;
    QStringList names;
    for (size_t i = 0; i < losses.size() && i < shownAtMost; ++i) {
        QString shown = ShownFileName(losses[i].Path);
        shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        names << shown;
    }
    if (losses.size() > shownAtMost)
        names << QStringLiteral("...");
    return m_prompts.YesNo(m_window, LocalText(QStringLiteral("ListFileLosses")) + QStringLiteral("\n\n")
                                         + names.join(u'\n') + QStringLiteral("\n\n")
                                         + LocalText(QStringLiteral("SaveAnyway")));
}

// A name that names no file still becomes the list file name (the list stays
// as it was), so a following "Save elements list" creates that file. A failed
// read ends the command before the name is taken and before the refresh.
void TMainCommands::openList()
{
    if (!settleChanges())
        return;
    const QString name = m_prompts.OpenFile(m_window, listDialogRequest());
    RememberDialogFolder(m_settings, DialogPurpose::Lists, name);
    if (!name.isEmpty())
        openListFile(name);
    else
        m_refresh();
}

// Through the runner: a cancelled open keeps the list and the list file name.
void TMainCommands::openListFile(const QString &name)
{
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressOpening"));
    job.work = [&, this] {
        if (!m_list.LoadFromFile(name, [&](qint64 made, qint64 lines) {
                done = made;
                total = lines;
                return !stop;
            }))
            return false;
        // An opened list starts a history of its own; its first copy is made
        // here too, off the window's thread.
        m_history.reset(m_list);
        settleOnWorker();
        return true;
    };
    job.cancel = [&stop] { stop = true; };
    job.detail = [&] {
        return LocalText(QStringLiteral("ProgressElements"),
                         {QString::number(done.load()), QString::number(total.load())});
    };
    if (!m_runner->run(job))
        return;
    m_listFileName = name;
    emit listStateChanged();
    updateHistoryActions();
    m_refresh();
}

void TMainCommands::saveListTo(const QString &name)
{
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressSaving"));
    job.work = [&, this] {
        SaveListFile(m_list, name, m_settings.UnixText ? TTextForm::Utf8Lf : TTextForm::Utf16Crlf);
        return true;
    };
    m_runner->run(job);
}

void TMainCommands::saveList()
{
    if (m_listFileName.isEmpty()) {
        saveListAs();
        return;
    }
    if (!confirmListLosses())
        return;
    saveListTo(m_listFileName);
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
    if (name.isEmpty() || !confirmListLosses())
        return;
    RememberDialogFolder(m_settings, DialogPurpose::Lists, name);
    saveListTo(name);
    m_listFileName = name;
    markListSaved();
}
