// Tools > "Join split files..." and "Join..." in Find in archive: the parts
// of files split across discs joined again (SplitFiles.h) on a worker
// thread, with the progress dialog and Cancel; what happened, a missing or
// changed part by name, is shown in the join dialog.
#include "MainForm.h"

#include "CatalogError.h"
#include "DialogFolders.h"
#include "FileNameCodec.h"
#include "JoinFilesDialog.h"
#include "MainCommands.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "SplitFiles.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

#include <atomic>
#include <memory>

namespace {

// The keys are plain ASCII literals, so the Latin-1 conversion keeps them unchanged; args fill the
// placeholders of the translated text in the order given.
QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

// For display only: the joins themselves keep working with Qt's forward slashes.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Turns the result of one join into one line for the dialog. The switch has no default, so a new
// Result needs its own case here or its file is reported with an empty line.
QString outcomeText(const SplitFile &file, const QString &target, const SplitJoinOutcome &outcome)
{
    using Result = SplitJoinOutcome::Result;
    const QString name = ShownFileName(file.name);
    // value(0) gives an empty string when the outcome names no part, where at(0) would be out of
    // range.
    const QString part = ShownFileName(outcome.parts.value(0));
    const QLocale locale;
    switch (outcome.result) {
    case Result::Joined:
        // Without an index there was nothing to compare the joined file with, so the message key
        // differs.
        return text(file.indexed() ? "JoinJoined" : "JoinJoinedUnchecked",
                    {name, locale.toString(file.parts.size()), native(target)});
    case Result::Missing: {
        QStringList parts;
        for (const QString &p : outcome.parts)
            parts << ShownFileName(p);
        return text("JoinMissing", {name, parts.join(QStringLiteral(", "))});
    }
    case Result::Exists:
        return text("JoinExists", {native(target)});
    case Result::Changed:
        // A found size of zero or more is shown beside the expected one, for example 1000 against
        // 2000. A negative one means there is no size to show, and the message names only the part
        // and the disc.
        if (outcome.found >= 0)
            return text("JoinChangedSize", {part, native(outcome.disc), locale.toString(outcome.found), locale.toString(outcome.expected)});
        return text("JoinChanged", {part, native(outcome.disc)});
    case Result::WrongWhole:
        return text("JoinWrongWhole", {name});
    case Result::ReadFailed:
        return text("JoinReadFailed", {part, native(outcome.disc), outcome.reason});
    case Result::WriteFailed:
        return text("JoinWriteFailed", {native(outcome.path), outcome.reason});
    case Result::Cancelled:
        return text("JoinCancelled", {name});
    }
    return QString();
}

} // namespace

// Runs the join dialog modally. Each request is carried out by joinFromDialog() while the dialog
// stays open, so the user can read the outcome and try again with other discs or another target.
void TMain::joinSplitFiles(const QString &onlyFile, const QStringList &discNames)
{
    // Read once and copied into each chooser, so they all start from the same folder.
    const QString start = DialogFolder(m_settings, DialogPurpose::Disks);
    TJoinFilesDialog::Choosers choosers;
    choosers.image = [this, start] {
        TFileDialogRequest request;
        request.Title = text("JoinTitle");
        request.Folder = start;
        request.Filter = text("CheckImages") + QStringLiteral("|*.iso|") + text("AllFiles") + QStringLiteral("|*");
        // With no prompt installed the chooser returns an empty string.
        return Prompts.OpenFile ? Prompts.OpenFile(this, request) : QString();
    };
    choosers.folder = [this, start] { return Prompts.Folder ? Prompts.Folder(this, text("JoinTitle"), start) : QString(); };
    choosers.targetFile = [this, start, onlyFile] {
        TFileDialogRequest request;
        request.Title = text("JoinTitle");
        request.Folder = start;
        // Suggests the last part of the name alone: "photos/a.bin" becomes "a.bin", and an empty
        // onlyFile leaves the field empty.
        request.FileName = QFileInfo(onlyFile).fileName();
        request.Filter = text("AllFiles") + QStringLiteral("|*");
        return Prompts.SaveFile ? Prompts.SaveFile(this, request) : QString();
    };
    choosers.targetFolder = choosers.folder;
    TJoinFilesDialog dialog(choosers, onlyFile, discNames, this);
    // Capturing the dialog by reference holds because it lives on this stack frame until exec()
    // returns, and as the context object it takes the connection with it.
    connect(&dialog, &TJoinFilesDialog::joinRequested, &dialog, [this, &dialog] { dialog.showOutcome(joinFromDialog(dialog)); });
    dialog.exec();
}

// Runs one join request and returns the text to show. The job's lambdas use this function's locals
// by reference, so the locals have to outlive the run. The results are read only after it.
QString TMain::joinFromDialog(const TJoinFilesDialog &dialog)
{
    const QStringList discs = dialog.discs();
    const QString target = dialog.target();
    // A target that does not exist yet is not a directory, so it is taken as the name of the file
    // to write.
    const bool intoFolder = QFileInfo(target).isDir();
    // Owns the SplitFile objects that files points into, so it is declared out here to keep them
    // alive for the messages after the run.
    std::unique_ptr<SplitFiles> found;
    QList<const SplitFile *> files;
    QStringList lines;
    // Shared by the work, cancel and detail callbacks, which may run on different threads. The
    // numbers can be atomic; the name is a QString and needs the mutex.
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    QMutex nameLock;
    QString current;
    TWorkRunner::Job job;
    job.task = text("JoinWorking", {native(target)});
    job.work = [&] {
        found = std::make_unique<SplitFiles>(discs);
        for (const SplitFile &file : found->files())
            if (dialog.onlyFile().isEmpty() || file.name == dialog.onlyFile())
                files << &file;
        // Nothing to join, or several files for one file name: the work ends without writing, and
        // the same two tests after the run choose the message.
        if (files.isEmpty() || (files.size() > 1 && !intoFolder))
            return true;
        qint64 bytes = 0;
        for (const SplitFile *file : std::as_const(files))
            bytes += file->partBytes();
        // Stored once as a finished sum, so the progress never shows a half-counted total.
        total = bytes;
        // Joins one file after another. A file that fails leaves its line in the report and the
        // loop goes on; only a cancelled one ends it.
        for (const SplitFile *file : std::as_const(files)) {
            {
                // The block frees the lock before the join starts; held longer, it would block the
                // progress text for the whole file.
                const QMutexLocker lock(&nameLock);
                current = ShownFileName(file->name);
            }
            // In a folder each file keeps only its last name part: "photos/a.bin" into "/out"
            // gives "/out/a.bin".
            const QString into = intoFolder ? QDir(target).filePath(QFileInfo(file->name).fileName()) : target;
            const SplitJoinOutcome outcome = SplitFiles::join(*file, into, [&](qint64 read) {
                // Adds up across all files, so read has to be the bytes since the last call, not a
                // running sum. Returning false asks the join to stop.
                done += read;
                return !stop;
            });
            lines << outcomeText(*file, into, outcome);
            if (outcome.result == SplitJoinOutcome::Result::Cancelled)
                return false;
        }
        return true;
    };
    job.cancel = [&stop] { stop = true; };
    job.detail = [&] {
        const QMutexLocker lock(&nameLock);
        // No file has been started yet, so there is no name to show.
        if (current.isEmpty())
            return QString();
        return current + u'\n' + text("CheckBytes", {FormatSizeMB(done, true), FormatSizeMB(total, true)});
    };
    // An error that leaves run() replaces the whole report, including lines already collected.
    try {
        m_commands->runner()->run(job);
    } catch (const CatalogError &e) {
        return text("JoinCannotRead", {e.message});
    }
    if (files.isEmpty())
        return dialog.onlyFile().isEmpty() ? text("JoinNoParts")
                                           : text("JoinNoPartsOf", {ShownFileName(dialog.onlyFile())});
    if (files.size() > 1 && !intoFolder) {
        QStringList names;
        for (const SplitFile *file : std::as_const(files))
            names << ShownFileName(file->name);
        return text("JoinNeedsFolder", {QLocale().toString(files.size()), names.join(QStringLiteral(", "))});
    }
    // One line for each file tried, in order; after Cancel it still holds the files finished
    // before.
    return lines.join(u'\n');
}
