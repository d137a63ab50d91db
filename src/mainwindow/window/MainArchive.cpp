// The archive in the window: Tools > "Find in archive..." (Ctrl+F),
// "Discs...", "Check a disc..." and "Repair disc images...". Finding and the
// list of discs read the catalog; a check reads a disc and a repair a folder
// of images on a worker thread, with the progress dialog and Cancel.
#include "MainForm.h"

#include "ArchiveReportDialog.h"
#include "Catalog.h"
#include "CatalogError.h"
#include "CheckDiscDialog.h"
#include "DialogFolders.h"
#include "DiscChecker.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "DiscsDialog.h"
#include "FileNameCodec.h"
#include "FindInArchiveDialog.h"
#include "MainCommands.h"
#include "OptionsForm.h"
#include "ParityFolderRepair.h"
#include "ParityImage.h"
#include "WriteDisksDialog.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMutex>

#include <atomic>

namespace {

// Takes the key as a plain character literal, so that a caller can choose between two keys in
// place, as the verdict on a set in repairReportText does.
QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A number of sectors with the bytes they make at 2048 bytes each, both grouped as the default
// locale writes numbers: 3 sectors also say 6144 bytes.
QString sectorsText(qint64 count)
{
    return text("RepairSectors", {QLocale().toString(count), QLocale().toString(count * 2048)});
}

// One line of the report for one image: first the state it was found in, then, after a colon, what
// the repair made of it. A whole image has only the first part.
QString repairImageText(const ParityFolderRepair::Image &image)
{
    QString found;
    // The order matters: a missing image is called missing whatever its other fields hold, and a
    // counted damage is told with its size before the outcome is looked at. What is left is either
    // whole or damaged with no count to show.
    if (image.missing)
        found = text("RepairMissing");
    else if (image.damagedSectors > 0)
        found = text("RepairDamaged", {sectorsText(image.damagedSectors)});
    else if (image.outcome == ParityFolderRepair::Outcome::Whole)
        found = text("RepairWhole");
    else
        found = text("RepairDamagedSomewhere");
    switch (image.outcome) {
    case ParityFolderRepair::Outcome::Whole:
        break;
    case ParityFolderRepair::Outcome::Rebuilt:
        found += QStringLiteral(": ") + text("RepairRebuilt");
        break;
    case ParityFolderRepair::Outcome::PartlyRebuilt:
        found += QStringLiteral(": ") + text("RepairPartly", {sectorsText(image.lostSectors), native(image.path)});
        break;
    case ParityFolderRepair::Outcome::NotRebuilt:
        found += QStringLiteral(": ") + text("RepairNotRebuilt", {image.message});
        break;
    }
    // Both values go in with one call of arg, so a percent sign in a file name is not taken for a
    // place to fill.
    return QStringLiteral("  %1  %2").arg(ShownFileName(image.name), found);
}

// Builds the report as plain text, one line per entry, indented by level: the set, its images and
// losses, its verdict. The notes and the word on a cancel follow all the sets.
QString repairReportText(const QString &folder, const ParityFolderRepair::Report &report)
{
    QStringList lines;
    const QLocale locale;
    // A cancelled run may have stopped before it came to a set, so an empty result then does not
    // prove that the folder has none.
    if (report.sets.isEmpty() && !report.cancelled)
        lines << text("RepairNoSet", {native(folder)});
    for (const ParityFolderRepair::Set &set : report.sets) {
        lines << text("RepairSet", {set.label, set.id, QString::number(set.dataCount), QString::number(set.parityCount)});
        for (const ParityFolderRepair::Image &image : set.images)
            lines << repairImageText(image);
        if (set.lossCount > 0) {
            lines << QStringLiteral("  ")
                         + text("RepairLosses", {QString::number(set.parityCount), locale.toString(set.lossCount)});
            // The range is shown with both ends included, hence the minus one: 8 sectors from
            // sector 100 read as 100 to 107.
            for (const ParityFolderRepair::Loss &loss : set.losses)
                lines << QStringLiteral("    ")
                             + text("RepairLoss", {locale.toString(loss.firstSector),
                                                   locale.toString(loss.firstSector + loss.sectors - 1),
                                                   sectorsText(loss.sectors), loss.images.join(QStringLiteral(", "))});
            // The list of losses can be shorter than their count. With 250 counted and 100 listed,
            // the last line speaks of 150 more.
            if (set.lossCount > set.losses.size())
                lines << QStringLiteral("    ") + text("RepairMorePlaces", {locale.toString(set.lossCount - set.losses.size())});
        }
        lines << QStringLiteral("  ") + text(set.whole() ? "RepairSetWhole" : "RepairSetNotWhole");
    }
    for (const QString &note : report.notes)
        lines << note;
    if (report.cancelled)
        lines << text("RepairCancelled");
    return lines.join(u'\n');
}

} // namespace

void TMain::createArchiveMenu(QMenu *tools)
{
    using C = TMainCommands;
    menuEntry(tools, "mniFindInArchive", command(C::FindInArchive));
    menuEntry(tools, "mniDiscs", command(C::Discs));
    menuEntry(tools, "mniCheckDisc", command(C::CheckDisc));
    menuEntry(tools, "mniRepairImages", command(C::RepairImages));
    menuEntry(tools, "mniJoinSplitFiles", command(C::JoinSplitFiles));
    separator(tools, "_N17");
}

void TMain::connectArchive()
{
    using C = TMainCommands;
    m_commands->bind(C::FindInArchive, [this] { findInArchive(); });
    m_commands->bind(C::Discs, [this] { showDiscs(); });
    m_commands->bind(C::CheckDisc, [this] { checkDisc(); });
    m_commands->bind(C::RepairImages, [this] { repairImages(); });
    m_commands->bind(C::JoinSplitFiles, [this] { joinSplitFiles(); });
}

void TMain::connectCatalogOption(TOptions *options)
{
    options->setCatalogDefault(m_paths.catalogFile());
    // The chooser is kept by the Options dialog but works on this window's paths and prompts, so
    // it must not be called once the window is gone. The dialog itself is the parent of the file
    // dialog.
    options->setCatalogChooser([this, options](const QString &current) {
        if (!Prompts.SaveFile)
            return QString();
        TFileDialogRequest request;
        request.Title = text("CatalogChoose");
        // An empty field stands for the default catalog, so the file dialog opens on that file's
        // folder and name.
        const QString shown = current.isEmpty() ? m_paths.catalogFile() : current;
        request.Folder = QFileInfo(shown).absolutePath();
        request.FileName = QFileInfo(shown).fileName();
        request.Filter = text("CatalogFiles") + QStringLiteral("|*.sqlite|") + text("AllFiles") + QStringLiteral("|*");
        request.DefaultSuffix = QStringLiteral("sqlite");
        return Prompts.SaveFile(options, request);
    });
}

// A parity image is as large as the largest data image plus its own
// structures; disks planned without that room may leave too little.
bool TMain::confirmParityFits(const TWriteDisksChoice &choice)
{
    // Without parity images, or without a measured medium from the last run, there is nothing to
    // compare and the writing may go on.
    const TMediumReport *measured = m_lastRun.mediumReport();
    if (choice.Parity <= 0 || !measured || measured->Disks.empty())
        return true;
    qint64 largest = 0;
    for (const TDiskImageSize &d : measured->Disks)
        largest = qMax(largest, d.DiscBytes);
    // The reserve is reckoned for data and parity disks together: 5 planned disks and 2 parity
    // images ask for 7. If the medium holds 1000, the largest disk 900 and the reserve is 120,
    // then 1020 is too much, and the question names 120 needed and 100 free.
    const qint64 need = ParityImage::reserveBytes(measured->MediumBytes, int(measured->Disks.size()) + choice.Parity);
    if (largest + need <= measured->MediumBytes)
        return true;
    // With no one to ask, the answer is no. The free room is held at zero for a disk that is
    // already larger than the medium.
    return Prompts.YesNo
        && Prompts.YesNo(this, text("WriteParityNoFit", {measured->MediumName, FormatSizeBytes(need, true),
                                                         FormatSizeBytes(qMax<qint64>(0, measured->MediumBytes - largest), true)}));
}

QString TMain::catalogFile() const
{
    // The same fallback as in the Options row: an empty setting means the default file, so every
    // command here opens the same catalog.
    return m_settings.CatalogFile.isEmpty() ? m_paths.catalogFile() : m_settings.CatalogFile;
}

void TMain::findInArchive()
{
    TFindInArchiveDialog dialog(catalogFile(), this);
    connect(&dialog, &TFindInArchiveDialog::joinRequested, &dialog,
            [this](const QString &name, const QStringList &discs) { joinSplitFiles(name, discs); });
    dialog.exec();
}

void TMain::showDiscs()
{
    TDiscsDialog dialog(catalogFile(), this);
    // checkDisc returns only after its own dialogs are closed, so the reload comes after any new
    // check has been recorded. It also runs after a cancelled or failed check.
    connect(&dialog, &TDiscsDialog::checkRequested, &dialog, [this, &dialog] {
        checkDisc();
        dialog.reload();
    });
    dialog.exec();
}

// Asks for a disc or image, identifies it in the catalog and compares its files on the worker,
// then reports. Each way to fail ends in a message of its own; a cancel ends silently.
void TMain::checkDisc()
{
    const QString start = DialogFolder(m_settings, DialogPurpose::Disks);
    TCheckDiscDialog ask(
        [this, start] {
            TFileDialogRequest request;
            request.Title = text("CheckTitle");
            request.Folder = start;
            request.Filter = text("CheckImages") + QStringLiteral("|*.iso|") + text("AllFiles") + QStringLiteral("|*");
            return Prompts.OpenFile ? Prompts.OpenFile(this, request) : QString();
        },
        [this, start] { return Prompts.Folder ? Prompts.Folder(this, text("CheckTitle"), start) : QString(); }, this);
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString path = ask.path();
    const QString file = catalogFile();
    if (!QFileInfo::exists(file)) {
        if (Prompts.Error)
            Prompts.Error(this, text("CatalogNone", {native(file)}));
        return;
    }
    // The job fills these plain variables by reference, and they are read only after run has
    // returned. Only the atomics below are shared while the work is going on.
    CatalogCheck result;
    QString volumeId;
    QString which;
    bool known = true;
    bool readOnly = false;
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    TWorkRunner::Job job;
    job.task = text("CheckReading", {native(path)});
    job.work = [&] {
        // The catalog and the disc are opened and closed inside the job, so one thread alone uses
        // them.
        Catalog catalog(file);
        const DiscSource source(path);
        volumeId = source.volumeId();
        const DiscRecords::Identified identified = DiscRecords::identify(catalog, source);
        const qint64 id = identified.id;
        which = DiscRecords::identifiedText(identified);
        // An unknown disc is not a cancel: the job returns true and leaves the message to the code
        // after run, on the window's side.
        if (id == 0) {
            known = false;
            return true;
        }
        const QList<CatalogFile> files = catalog.filesOf(id);
        qint64 bytes = 0;
        for (const CatalogFile &f : files)
            bytes += f.size;
        // Stored once, when the sum is complete and before reading starts, so the progress text
        // never shows a total still growing.
        total = bytes;
        bool cancelled = false;
        // The callback receives the bytes read since its last call, not a running total, and stops
        // the check by returning false.
        result = DiscChecker::check(source, files, [&](qint64 read) {
            done += read;
            return !stop;
        }, &cancelled);
        // A cancelled check is left before recordCheck, so a partial result never reaches the
        // catalog; the false makes run skip the report as well.
        if (cancelled)
            return false;
        // A catalog that cannot be written still serves for the comparison; the report then adds
        // that the check was not recorded.
        readOnly = catalog.isReadOnly();
        if (!readOnly)
            catalog.recordCheck(id, result);
        return true;
    };
    job.cancel = [&stop] { stop = true; };
    job.detail = [&] { return text("CheckBytes", {FormatSizeMB(done, true), FormatSizeMB(total, true)}); };
    try {
        // A catalog error thrown in the job is handled here, around run, because a message box
        // belongs to the window's thread.
        if (!m_commands->runner()->run(job))
            return;
    } catch (const CatalogError &e) {
        if (Prompts.Error)
            Prompts.Error(this, text("CheckFailed", {native(path), e.message}));
        return;
    }
    if (!known) {
        if (Prompts.Error)
            Prompts.Error(this, text("CheckNotInCatalog", {native(path), volumeId, native(file)}));
        return;
    }
    QStringList lines;
    const QLocale locale;
    if (!which.isEmpty())
        lines << which;
    if (result.bad.isEmpty()) {
        lines << text("CheckAllGood", {native(path), volumeId, locale.toString(result.filesRead)});
    } else {
        lines << text("CheckBadCount", {native(path), volumeId, locale.toString(result.bad.size())});
        for (const CatalogBadFile &bad : std::as_const(result.bad))
            lines << QStringLiteral("  %1: %2").arg(ShownFileName(bad.path), bad.reason);
    }
    if (readOnly)
        lines << text("CheckNotRecorded", {native(file)});
    TArchiveReportDialog report(text("CheckTitle"), lines.join(u'\n'), this);
    report.exec();
}

void TMain::repairImages()
{
    if (!Prompts.Folder)
        return;
    const QString folder = Prompts.Folder(this, text("RepairChoose"), DialogFolder(m_settings, DialogPurpose::Disks));
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        if (Prompts.Error)
            Prompts.Error(this, text("RepairNoFolder", {native(folder)}));
        return;
    }
    ParityFolderRepair::Report report;
    std::atomic<bool> stop{false};
    // The step's name and its two numbers change together and are read by the progress dialog, so
    // one lock covers all three. The disc check gets by with atomics because it shares only
    // separate numbers.
    QMutex stepLock;
    QString step;
    qint64 stepDone = 0;
    qint64 stepTotal = 0;
    TWorkRunner::Job job;
    job.task = text("RepairWorking", {native(folder)});
    job.work = [&] {
        // The path is made absolute before the work starts from it, so the repair does not depend
        // on the current folder.
        report = ParityFolderRepair::run(QFileInfo(folder).absoluteFilePath(),
                                         [&](const QString &what, qint64 d, qint64 t) {
                                             const QMutexLocker lock(&stepLock);
                                             step = what;
                                             stepDone = d;
                                             stepTotal = t;
                                             // Returning false asks the repair to stop; the report
                                             // it hands back is still kept and shown.
                                             return !stop;
                                         });
        return true; // a cancelled repair still says what it did
    };
    job.cancel = [&stop] { stop = true; };
    job.detail = [&] {
        const QMutexLocker lock(&stepLock);
        // Until the first step is reported there is nothing to name, and the detail stays empty
        // instead of showing zero of zero.
        if (step.isEmpty())
            return QString();
        return step + u'\n' + text("CheckBytes", {FormatSizeMB(stepDone, true), FormatSizeMB(stepTotal, true)});
    };
    // The result of run is not needed: the job returns true even after a cancel, and the report
    // itself carries the cancelled mark that repairReportText turns into its last line.
    m_commands->runner()->run(job);
    TArchiveReportDialog dialog(text("RepairTitle"), repairReportText(folder, report), this);
    dialog.exec();
}
