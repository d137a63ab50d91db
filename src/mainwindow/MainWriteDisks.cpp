// File > "Write disks...": the disks of the last run made as images, folders
// or burn lists through the disk-writing engine, on a worker thread.
#include "MainForm.h"

#include "DialogFolders.h"
#include "DiskLayout.h"
#include "StringTable.h"
#include "WriteDisksDialog.h"
#include "WriteDisksProgress.h"

void TMain::writeDisks()
{
    TElements &list = *m_elements;
    list.CalcDisks();
    // This first plan shows whether there is anything to write and gives the dialog its range of
    // disk numbers; the placement is only known once the dialog is accepted.
    QList<DiskPlan> disks = DiskLayout::plan(list, DiskLayout::Placement::AtRoot);
    if (disks.isEmpty()) {
        if (Prompts.Error)
            Prompts.Error(this, LocalText(QStringLiteral("WriteNothing")));
        return;
    }

    // The list is not empty here, so first() and last() are valid. The callback gives an empty
    // path when no folder prompt is installed.
    TWriteDisksDialog dialog(disks.first().number, disks.last().number, [this] {
        if (!Prompts.Folder)
            return QString();
        const QString folder = Prompts.Folder(this, LocalText(QStringLiteral("WriteTarget")),
                                              DialogFolder(m_settings, DialogPurpose::Disks));
        RememberDialogFolder(m_settings, DialogPurpose::Disks, folder, true);
        return folder;
    }, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TWriteDisksChoice choice = dialog.choice();
    // A new plan holds all the disks again, so it must be made before the range is cut down.
    if (choice.Placement != DiskLayout::Placement::AtRoot)
        disks = DiskLayout::plan(list, choice.Placement);
    // A first disk of 0 or less keeps the whole plan. With disks 1 to 4 and a choice of 2 to 3,
    // disks 1 and 4 are dropped.
    if (choice.FirstDisk > 0)
        disks.removeIf([&choice](const DiskPlan &d) { return d.number < choice.FirstDisk || d.number > choice.LastDisk; });

    TWriteDisksProgress progress(
        disks, choice.Options,
        [this](const QString &path) {
            // Without an installed prompt the answer is no.
            return Prompts.YesNo && Prompts.YesNo(this, LocalText(QStringLiteral("WriteReplace"), {path}));
        },
        [this](const QString &message) {
            if (Prompts.Error)
                Prompts.Error(this, message);
        },
        this);
    progress.start();
    progress.exec();
}
