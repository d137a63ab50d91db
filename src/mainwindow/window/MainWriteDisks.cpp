// File > "Write disks...": the disks of the last run made as images, folders
// or burn lists through the disk-writing engine, on a worker thread.
#include "MainForm.h"

#include "CatalogRecorder.h"
#include "DialogFolders.h"
#include "CapturedTrees.h"
#include "DiskImageCheck.h"
#include "DiskLayout.h"
#include "Elements.h"
#include "MainCommands.h"
#include "StringTable.h"
#include "WorkRunner.h"
#include "WriteDisksDialog.h"
#include "WriteDisksProgress.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <atomic>

// A run on a medium planned and checked its disks for one layout; written in
// the other, a disk holds other folders and names and may no longer fit.
// Such disks are measured again as they will be written, and the user is
// told plainly which do not fit before anything is written. False when the
// user chose not to write them or cancelled the measuring; else what is
// shown becomes what is written: a disk written over its medium is never
// shown as fitting.
bool TMain::confirmWriteLayout(const TWriteDisksChoice &choice)
{
    const TMediumReport *measured = m_lastRun.mediumReport();
    const DiskPlacement layout = choice.Placement;
    if (!measured || measured->Layout == layout)
        return true;
    std::vector<TDiskImageSize> sizes;
    std::atomic<bool> cancelled{false};
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressCheckingDisks"));
    job.work = [&] {
        CapturedTrees contents;
        sizes = CheckDiskImages(*m_elements, contents, measured->MediumBytes, layout);
        return !cancelled;
    };
    job.cancel = [&cancelled] { cancelled = true; };
    if (!m_commands->runner()->run(job))
        return false;
    QStringList over;
    for (const TDiskImageSize &d : sizes) {
        const bool chosen = choice.FirstDisk <= 0 || (d.Number >= choice.FirstDisk && d.Number <= choice.LastDisk);
        if (chosen && !d.Fits)
            over << QString::number(d.Number);
    }
    if (!over.isEmpty()) {
        const QString key = layout == DiskPlacement::KeepStructure ? QStringLiteral("WriteStructureNoFit")
                                                                 : QStringLiteral("WriteAtRootNoFit");
        if (!Prompts.YesNo
            || !Prompts.YesNo(this, LocalText(key, {over.join(QStringLiteral(", ")), measured->MediumName})))
            return false;
    }
    // From now on the report and the status line show the sizes as written.
    m_lastRun.Medium->Disks = std::move(sizes);
    m_lastRun.Medium->Layout = layout;
    showMediumStatus();
    showReportPage();
    return true;
}

void TMain::writeDisks()
{
    TElements &list = *m_elements;
    list.CalcDisks();
    QList<DiskPlan> disks = DiskLayout::plan(list, DiskLayout::Placement::AtRoot, m_lastRun.Folders.get());
    if (disks.isEmpty()) {
        if (Prompts.Error)
            Prompts.Error(this, LocalText(QStringLiteral("WriteNothing")));
        return;
    }

    TWriteDisksDialog dialog(disks.first().number, disks.last().number, [this] {
        if (!Prompts.Folder)
            return QString();
        const QString folder = Prompts.Folder(this, LocalText(QStringLiteral("WriteTarget")),
                                              DialogFolder(m_settings, DialogPurpose::Disks));
        RememberDialogFolder(m_settings, DialogPurpose::Disks, folder, true);
        return folder;
    }, this);
    // Offered as the last run on a medium measured the disks (as planned, or
    // as last written), else as the Settings tab says.
    const TMediumReport *measured = m_lastRun.mediumReport();
    dialog.setKeepStructure(measured ? measured->Layout == DiskPlacement::KeepStructure : m_settings.KeepStructure);
    // The folder written to last, as the other file dialogs remember theirs.
    const QString lastTarget = m_settings.LastFolders.value(DialogPurpose::Disks);
    if (!lastTarget.isEmpty() && QFileInfo(lastTarget).isDir())
        dialog.setTargetFolder(QDir::toNativeSeparators(lastTarget));
    dialog.setParity(m_settings.ParityDiscs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TWriteDisksChoice choice = dialog.choice();
    // The count chosen for a whole set of images is what the next plan
    // leaves room for.
    if (choice.Options.form == DiskForm::Image && choice.FirstDisk == 0)
        m_settings.ParityDiscs = choice.Parity;
    RememberDialogFolder(m_settings, DialogPurpose::Disks, choice.Options.targetFolder, true);
    keepSettings();
    if (!confirmWriteLayout(choice) || !confirmParityFits(choice))
        return;
    if (choice.Placement != DiskLayout::Placement::AtRoot)
        disks = DiskLayout::plan(list, choice.Placement, m_lastRun.Folders.get());
    if (choice.FirstDisk > 0)
        disks.removeIf([&choice](const DiskPlan &d) { return d.number < choice.FirstDisk || d.number > choice.LastDisk; });

    TWriteDisksProgress progress(
        disks, choice.Options,
        [this](const QString &path) {
            return Prompts.YesNo && Prompts.YesNo(this, LocalText(QStringLiteral("WriteReplace"), {path}));
        },
        [this](const QString &message) {
            if (Prompts.Error)
                Prompts.Error(this, message);
        },
        this);
    progress.setRecorder(CatalogRecorder::forJob(catalogFile(), measured ? measured->MediumName : QString()));
    progress.setParity(choice.Parity, catalogFile(), measured ? measured->MediumName : QString());
    // Not modal: the window stays closable (closeEvent asks "Stop writing?")
    // while its commands wait. The list is not the job's: the table paints.
    m_writeProgress = &progress;
    setWindowBusy(true, LocalText(QStringLiteral("WriteProgressTitle")), false);
    QEventLoop loop;
    connect(&progress, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(&progress, &TWriteDisksProgress::jobEnded, &loop, [this, &progress] {
        if (m_closeWhenIdle)
            progress.done(QDialog::Rejected);
    });
    progress.start();
    progress.show();
    loop.exec();
    m_lastRun.ParityImages.clear();
    for (const ParitySetWriter::Result &written : progress.parityResults())
        if (written.written)
            m_lastRun.ParityImages.append({QFileInfo(written.path).fileName(), written.volumeId,
                                           QFileInfo(written.path).size()});
    m_writeProgress = nullptr;
    setWindowBusy(false, QString(), false);
}

bool TMain::writing() const
{
    return m_writeProgress && !m_writeProgress->finished();
}
