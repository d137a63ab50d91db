// Adding elements (dropped paths, the entries of a folder) through the runner:
// the progress dialog after half a second, and Cancel, which adds nothing.
#include "MainCommands.h"

#include "DialogFolders.h"
#include "Elements.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <QDir>

#include <atomic>

// Wraps an adding function as a runner job and passes on the runner's result, so that callers
// refresh only on true. The job's functions hold references to the locals here, which must outlive
// every call to them.
bool TMainCommands::addThroughRunner(const std::function<bool(const ListLoadProgress &)> &add)
{
    // Atomic, so that the work can read the stop flag and store its counts while cancel and detail
    // use them from another thread.
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressAdding"));
    job.work = [&] {
        if (!add([&](qint64 made, qint64 all) {
                done = made;
                total = all;
                return !stop;
            }))
            return false;
        // Reached only when the add reports success; a stopped add returns false above and skips
        // it.
        settleOnWorker();
        return true;
    };
    job.cancel = [&stop] { stop = true; };
    job.detail = [&] {
        return LocalText(QStringLiteral("ProgressElements"), {QString::number(done.load()), QString::number(total.load())});
    };
    return m_runner->run(job);
}

void TMainCommands::addPaths(const QStringList &paths)
{
    if (addThroughRunner([&](const ListLoadProgress &progress) { return m_list.AddPaths(paths, progress); }))
        m_refresh();
}

void TMainCommands::addFromFolder()
{
    const QString folder = m_prompts.Folder(m_window, LocalText(QStringLiteral("SelectFolder")),
                                            DialogFolder(m_settings, DialogPurpose::Elements));
    // An empty answer leaves before the folder is remembered, so the stored one stays.
    if (folder.isEmpty())
        return;
    RememberDialogFolder(m_settings, DialogPurpose::Elements, folder, true);
    // On Windows this turns "C:/Data" into "C:\Data" for the list.
    const QString native = QDir::toNativeSeparators(folder);
    if (addThroughRunner([&](const ListLoadProgress &progress) { return m_list.AddFromFolder(native, progress); }))
        m_refresh();
}
