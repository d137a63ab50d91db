#include "CliRun.h"

#include "CliExit.h"
#include "CliProgress.h"
#include "DiskSizeNames.h"
#include "FileError.h"
#include "FileSystem.h"
#include "JsonReport.h"
#include "ReportFile.h"
#include "ResultReport.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Paths from the command line as the window would get them from a drop:
// absolute, without "." and ".." steps or a trailing separator.
QString absolute(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

void writeStandardOutput(const QByteArray &bytes)
{
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || out.write(bytes) != bytes.size()
        || !out.flush())
        throw TFileError::unableToWrite(QStringLiteral("standard output"));
}

QString plural(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

CliRun::CliRun(const CliOptions &options, CliProgress &progress) : m_options(options), m_progress(progress)
{
}

int CliRun::exec()
{
    readPlan();
    chooseDisks();
    buildList();
    pinPlan();
    measure();
    collate();
    // Writing the disks (--write) belongs here: after collating, before the
    // report, reading the disk table as the report does.
    writeOutputs();
    return finish();
}

void CliRun::readPlan()
{
    if (!m_options.planFile.isEmpty())
        m_plan = readPlanFile(m_options.planFile);
}

// Given on the command line, else as the plan was made, else as the window
// starts without settings.ini.
void CliRun::chooseDisks()
{
    if (m_options.capacity)
        m_list.DiskCapacity = *m_options.capacity;
    else if (m_plan)
        m_list.DiskCapacity = m_plan->capacity;
    else
        m_list.DiskCapacity = defaultDiskSize();

    if (m_options.fastMethod)
        m_fast = *m_options.fastMethod;
    else if (m_plan && (m_plan->method == QLatin1String("fast") || m_plan->method == QLatin1String("standard")))
        m_fast = m_plan->method == QLatin1String("fast");
    else
        m_fast = TSettings().FastMethod;
}

void CliRun::buildList()
{
    m_progress.step(QStringLiteral("Reading the elements"));
    if (!m_options.listFile.isEmpty()) {
        // The window leaves its list alone when the name is no file; here
        // that is an error, so a mistyped name cannot plan an empty list.
        const QFileInfo info(m_options.listFile);
        if (!info.exists())
            throw TFileError::cannotOpen(shown(m_options.listFile), QStringLiteral("No such file or directory"));
        if (info.isDir())
            throw TFileError::cannotOpen(shown(m_options.listFile), QStringLiteral("Is a folder"));
        m_list.LoadFromFile(m_options.listFile);
    }
    for (const QString &folder : m_options.fromFolders) {
        const QString path = absolute(folder);
        if (!FolderExists(path)) {
            const QString reason = QFileInfo::exists(path) ? QStringLiteral("Not a folder")
                                                           : QStringLiteral("No such file or directory");
            throw TFileError(QStringLiteral("Cannot open folder \"%1\". %2").arg(path, reason));
        }
        // The window adds nothing from a folder it cannot read, without a word.
        const QFileInfo info(path);
        if (!info.isReadable() || !info.isExecutable())
            throw TFileError(QStringLiteral("Cannot open folder \"%1\". Permission denied").arg(path));
        m_list.AddFromFolder(path);
    }
    for (const QString &path : m_options.paths)
        m_list.Add(absolute(path));
}

void CliRun::pinPlan()
{
    if (!m_plan)
        return;
    const int pinned = applyPlan(m_list, *m_plan);
    m_progress.step(QStringLiteral("%1 of the plan keep their disks")
                        .arg(plural(pinned, "element", "elements")));
}

// CalcSizes, one element at a time so that the progress can follow.
void CliRun::measure()
{
    const int total = m_list.Count();
    for (int i = 0; i < total; ++i) {
        TElement *e = m_list.GetElement(i);
        m_progress.measuring(i + 1, total, e->Items.empty() ? QString() : e->Items.front().Path);
        e->CalcSize();
    }
    if (m_list.SortMode == smSizeDesc || m_list.SortMode == smSizeAsc)
        m_list.Sort(m_list.SortMode);
}

// As the window's "Start collating" does, and its refresh after.
void CliRun::collate()
{
    m_progress.step(QStringLiteral("Collating %1 (%2 method)")
                        .arg(plural(m_list.Count(), "element", "elements"), methodName()));
    if (m_list.Count() > 0 && m_list.DiskCapacity > 0) {
        const int limit = m_options.maxDisks;
        if (m_fast)
            m_list.CollateFast(limit);
        else
            m_list.CollateStandard(limit);
        if (m_list.Distributable)
            m_list.Sort(smDiskAsc);
    }
    m_list.CalcDisks();
}

QString CliRun::methodName() const
{
    return m_fast ? QStringLiteral("fast") : QStringLiteral("standard");
}

QByteArray CliRun::report() const
{
    switch (m_options.format) {
    case ReportFormat::Json:
        return jsonReport(m_list, JsonReportInfo{methodName(), QString(), {}});
    case ReportFormat::Text:
        return reportFileBytes(GenerateResult(m_list, false, m_options.shortNames));
    case ReportFormat::Html:
        return reportFileBytes(GenerateResult(m_list, true, m_options.shortNames));
    }
    return QByteArray();
}

void CliRun::writeOutputs()
{
    m_progress.step(QStringLiteral("Writing the report"));
    if (!m_options.saveList.isEmpty())
        m_list.SaveToFile(m_options.saveList);
    const QByteArray bytes = report();
    if (m_options.outputFile.isEmpty() || m_options.outputFile == QLatin1String("-"))
        writeStandardOutput(bytes);
    else
        writeReportFile(m_options.outputFile, bytes);
}

int CliRun::finish()
{
    m_progress.finish();
    // Only disks pinned by the plan can hold more than a disk: an element
    // found again may have grown since.
    for (int i = 0; i < m_list.UsedDiskCount; ++i) {
        const TDisk *disk = m_list.GetDisk(i);
        if (disk->UsedBytes > m_list.DiskCapacity)
            m_progress.warn(QStringLiteral("disk %1 holds %2 bytes, more than the disk size of %3 bytes")
                                .arg(disk->Number)
                                .arg(disk->UsedBytes)
                                .arg(m_list.DiskCapacity));
    }
    const UnplacedCounts counts = countUnplaced(m_list);
    if (counts.oversized + counts.notPlaced + counts.missing == 0)
        return ExitDone;
    QStringList parts;
    if (counts.oversized > 0)
        parts << QStringLiteral("%1 larger than a disk").arg(counts.oversized);
    if (counts.notPlaced > 0)
        parts << QStringLiteral("%1 over the disk limit").arg(counts.notPlaced);
    if (counts.missing > 0)
        parts << QStringLiteral("%1 missing").arg(counts.missing);
    m_progress.warn(QStringLiteral("not on any disk: %1").arg(parts.join(QStringLiteral(", "))));
    return ExitUnplaced;
}
