// Commands on the element list as a whole and on the selection. Each is thin:
// one or a few list operations, then Up (only when something changed where
// the operation reports it).
#include "MainForm.h"

#include "StringTable.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files among the dropped URLs, in their order; web links and
// other non-file URLs are left out.
QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        QString path = QDir::toNativeSeparators(url.toLocalFile());
        // A file manager may send a folder with a trailing separator, which
        // would name no entry; the root itself keeps its separator.
        if (path.size() > 1 && path.endsWith(QDir::separator()) && !QDir(path).isRoot())
            path.chop(1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

} // namespace

void TMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    RunCommand([this, &paths] { AddDroppedPaths(paths); });
}

void TMain::AddDroppedPaths(const QStringList &paths)
{
    for (const QString &path : paths)
        m_elements->Add(path);
    Up();
}

void TMain::actAddFromFolderExecute()
{
    const QString folder = Prompts.Folder(this, LocalText(QStringLiteral("SelectFolder")));
    if (folder.isEmpty())
        return;
    m_elements->AddFromFolder(QDir::toNativeSeparators(folder));
    Up();
}

void TMain::actClearExecute()
{
    if (m_elements->Count() == 0)
        return;
    if (!Prompts.YesNo(this, LocalText(QStringLiteral("SureClear"))))
        return;
    m_elements->Clear();
    ListFileName.clear(); // the next "Save elements list" asks for a name
    Up();
}

void TMain::actRemoveSelectedExecute()
{
    if (!m_elements->DeleteSelected())
        m_elements->DeleteRange(m_elements->Current, m_elements->Current);
    Up();
}

void TMain::actGetSizeExecute()
{
    m_elements->CalcSizes();
    Up();
}

void TMain::actRefreshElementsExecute()
{
    m_elements->RefreshAll();
    Up();
}

void TMain::actRemoveMissingExecute()
{
    if (m_elements->RemoveMissing())
        Up();
}

void TMain::actRemoveEmptyExecute()
{
    if (m_elements->RemoveEmpty())
        Up();
}

void TMain::actExitExecute()
{
    close();
}

void TMain::actSelectAllExecute()
{
    m_elements->SelectAll();
    Up();
}

void TMain::actInvertSelectionExecute()
{
    m_elements->InvertSelection();
    Up();
}

void TMain::actClearSelectionExecute()
{
    m_elements->SelectNone();
    Up();
}

void TMain::actCheckCurrentExecute()
{
    m_elements->ToggleCheck(m_elements->Current, false);
    Up();
}

void TMain::actCheckSelectedExecute()
{
    if (m_elements->SetChecked(true, true))
        Up();
}

void TMain::actCheckAllExecute()
{
    if (m_elements->SetChecked(true, false))
        Up();
}

void TMain::actUncheckSelectedExecute()
{
    if (m_elements->SetChecked(false, true))
        Up();
}

void TMain::actUncheckAllExecute()
{
    if (m_elements->SetChecked(false, false))
        Up();
}

void TMain::actGroupSelectedExecute()
{
    if (m_elements->GroupSelected())
        Up();
}

void TMain::actUngroupSelectedExecute()
{
    if (m_elements->UngroupSelected())
        Up();
}

// A repeated sort command reverses the order; any other sort in between
// starts over with the first direction.
void TMain::actSortByNameExecute()
{
    m_elements->Sort(m_elements->SortMode == smNameAsc ? smNameDesc : smNameAsc);
    Up();
}

void TMain::actSortBySizeExecute()
{
    m_elements->Sort(m_elements->SortMode == smSizeDesc ? smSizeAsc : smSizeDesc);
    Up();
}

void TMain::actSortByDiskExecute()
{
    m_elements->Sort(m_elements->SortMode == smDiskAsc ? smDiskDesc : smDiskAsc);
    Up();
}

// Opens the current element with the system's default program. Groups have
// no single thing to open; the outcome is not checked and nothing refreshes.
void TMain::actExecuteExecute()
{
    const TElement *current = m_elements->GetCurrent();
    if (!current || current->ItemCount() != 1)
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(current->Items.front().Path));
}
