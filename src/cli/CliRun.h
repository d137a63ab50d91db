// One run of tessapart-cli, in the order of its steps: read the plan, choose
// the disks, build the list, measure, pin what the plan placed, collate,
// write the outputs. Each step is a method of its own, so that real media
// (on-disc sizes chosen with the disks, checked after collating) and writing
// the disks (after collating, before the report) slot in between.
#pragma once

#include "ArchiveNews.h"
#include "CliOptions.h"
#include "DiskPlan.h"
#include "DiskWriteTypes.h"
#include "Elements.h"
#include "PlanFile.h"
#include "PlanRun.h"
#include "ResultReport.h"
#include "TextCodec.h"

#include <QHash>

#include <optional>
#include <vector>

class CliProgress;

class CliRun {
public:
    CliRun(const CliOptions &options, CliProgress &progress);

    // The exit status: ExitDone, ExitUnplaced, or ExitFile when a disk could
    // not be written (the report is made). Throws TFileError when a file or
    // folder cannot be read or written; outputs written before stay. Ends
    // the process by the signal when --write is interrupted.
    int exec();

    const TElements &elements() const { return m_list; }

private:
    void readPlan();
    void chooseDisks();
    void buildList();
    void pinPlan();
    void measure();
    void collate();
    void writeDisks();
    void refuseOutputsOntoInputs() const;
    QList<DiskPlan> refuseExistingDisks(const DiskWriteOptions &write, const QList<DiskPlan> &disks);
    void writeOutputs();
    int finish();

    QByteArray report() const;
    QList<ReportParityImage> parityReported() const;
    QString methodName() const;
    bool reportMediumFit();
    bool reportChanged();
    TTextForm textForm() const;

    const CliOptions &m_options;
    CliProgress &m_progress;
    TElements m_list;
    std::optional<Plan> m_plan;
    CollateMethod m_method = CollateMethod::Standard;
    const TDiscMedium *m_medium = nullptr;
    qint64 m_diskBytes = 0;          // the disk size without a medium
    TPlanResult m_run;               // with a medium: each disk's exact size
    QHash<int, DiskWriteResult> m_written;
    bool m_writeFailed = false;
    QList<DiskWriteResult> m_parityWritten; // with --parity
    std::vector<PlanChange> m_changed; // elements of the plan whose bytes changed since
    std::optional<ArchiveNews> m_news; // with --new-only: what the catalog's discs hold already
};
