// One run of tessapart-cli, in the order of its steps: read the plan, choose
// the disks, build the list, pin what the plan placed, measure, collate,
// write the outputs. Each step is a method of its own, so that real media
// (on-disc sizes chosen with the disks, checked after collating) and writing
// the disks (after collating, before the report) slot in between.
#pragma once

#include "CliOptions.h"
#include "Elements.h"
#include "PlanFile.h"

#include <optional>

class CliProgress;

class CliRun {
public:
    CliRun(const CliOptions &options, CliProgress &progress);

    // The exit status (ExitDone or ExitUnplaced). Throws TFileError when a
    // file or folder cannot be read or written; outputs written before stay.
    int exec();

    const TElements &elements() const { return m_list; }

private:
    void readPlan();
    void chooseDisks();
    void buildList();
    void pinPlan();
    void measure();
    void collate();
    void writeOutputs();
    int finish();

    QByteArray report() const;
    QString methodName() const;

    const CliOptions &m_options;
    CliProgress &m_progress;
    TElements m_list;
    std::optional<Plan> m_plan;
    bool m_fast = false;
};
