// The commands that can take long: measuring and collating run on a worker
// thread through the runner, with the progress dialog and Cancel. A cancelled
// command leaves the list as it was.
#include "MainCommands.h"

#include "DiscMedium.h"
#include "Elements.h"
#include "FileNameCodec.h"
#include "MeasureProgress.h"
#include "ParityImage.h"
#include "PlanRun.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <atomic>
#include <exception>

namespace {

// The folder being measured and the files and bytes so far.
QString measureDetail(const MeasureProgress &progress)
{
    return ShownFileName(progress.currentPath()) + QLatin1Char('\n')
           + LocalText(QStringLiteral("ProgressFiles"),
                       {QString::number(progress.files()), FormatSizeBytes(progress.bytes(), true)});
}

} // namespace

bool TMainCommands::measureList()
{
    MeasureProgress progress;
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressMeasuring"));
    job.work = [this, &progress] {
        if (!m_list.CalcSizes(&progress))
            return false;
        settleOnWorker();
        return true;
    };
    job.cancel = [&progress] { progress.cancel(); };
    job.detail = [&progress] { return measureDetail(progress); };
    return m_runner->run(job);
}

void TMainCommands::getSize()
{
    if (measureList())
        m_refresh();
}

void TMainCommands::startCollating()
{
    if (m_list.Count() == 0 || m_list.DiskCapacity == 0)
        return;

    // Measuring first, then collating, in one run of the dialog. A cancel
    // while measuring keeps every size; a cancel while collating keeps every
    // disk number and the order.
    MeasureProgress progress;
    std::atomic<bool> collating{false};
    std::atomic<int> disksMade{0};
    std::atomic<qint64> bytesLeft{0};
    const CollateMethod method = m_settings.KeepOrder ? CollateMethod::Ordered
        : m_settings.FastMethod                        ? CollateMethod::Fast
                                                       : CollateMethod::Standard;
    // The disks are planned and checked as "Write disks..." lays them out
    // first: with the folders above the elements when the user keeps them.
    TPlanRequest request{method, FindDiscMedium(m_settings.Medium), m_list.DiskCapacity,
                         m_settings.KeepStructure ? DiskPlacement::KeepStructure : DiskPlacement::AtRoot,
                         m_settings.UnlimitedDisks ? 0 : m_settings.DiskCount};
    request.Split = m_settings.SplitFiles;
    // "Write disks..." names a file of a folder that changed since the plan.
    request.KeepFolders = true;
    // With parity discs every disk on a medium leaves their images' room,
    // as tessapart-cli --parity plans.
    if (request.Medium)
        request.ReserveFor = ParityImage::reserveFor(request.Medium->bytes(), m_settings.ParityDiscs);
    request.Progress = [&](int made, qint64 left) {
        disksMade = made;
        bytesLeft = left;
        return !progress.isCancelled();
    };
    m_lastRun = TPlanResult{method};

    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressCollating"));
    job.work = [&, this] {
        if (!m_list.CalcSizes(&progress))
            return false;
        collating = true;
        m_lastRun = RunPlan(m_list, request);
        if (!m_lastRun.Finished)
            return false;
        // Only a run that placed elements is shown (and refreshed); one
        // where nothing took part keeps the previous result on screen.
        if (m_list.Distributable)
            settleOnWorker();
        return true;
    };
    job.cancel = [&progress] { progress.cancel(); };
    job.detail = [&] {
        if (!collating)
            return measureDetail(progress);
        return LocalText(QStringLiteral("ProgressDisks"),
                         {QString::number(disksMade.load()), FormatSizeBytes(bytesLeft.load(), true)});
    };

    // An error while measuring or collating is reported only after the result
    // of what was done has been shown.
    std::exception_ptr failure;
    bool finished = false;
    try {
        finished = m_runner->run(job);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!finished && !failure) {
        m_refresh();
        return;
    }
    if (m_list.Distributable)
        emit collated();
    if (failure)
        std::rethrow_exception(failure);
}
