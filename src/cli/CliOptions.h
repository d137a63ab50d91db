// The command line of tessapart-cli: what it asks for, read from the
// arguments. Nothing here touches a file.
#pragma once

#include "DiskSizeNames.h"
#include "DiskWriteTypes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

enum class ReportFormat { Text, Html, Json };
enum class ProgressMode { Auto, On, Off };
struct TDiscMedium;

struct CliOptions {
    // Elements: the list file first, then the folders' entries, then the paths.
    QString listFile;
    QStringList fromFolders;
    QStringList paths;

    // Disks. Unset values come from the plan, else from the window's defaults.
    std::optional<qint64> capacity;
    const TDiscMedium *medium = nullptr; // --medium; never together with capacity
    std::optional<CollateMethod> method;
    int maxDisks = 0; // 0: as many as needed
    QString planFile;
    bool split = false;  // --split: files larger than a disk cut into parts
    qint64 splitAt = 0;  // --split-at: files larger than this cut too; 0: none

    // Outputs.
    ReportFormat format = ReportFormat::Json;
    bool shortNames = false;
    QString outputFile; // empty or "-": standard output
    QString saveList;
    bool unixText = false; // text report and saved list in UTF-8 with LF, else UTF-16LE with CR LF
    ProgressMode progress = ProgressMode::Auto;

    // Writing the disks after the plan (--write); the target folder set means
    // it was asked for. writeOptions.verify is always on.
    std::optional<DiskWriteOptions> write;
    bool keepStructure = false; // disk paths below the common folder, planned so with a medium
    bool force = false;         // replace existing disks in the target folder
    QString catalogFile;        // --catalog; empty: the program's own catalog
    int parity = 0;             // --parity K: parity images after the data images
    bool newOnly = false;        // --new-only: only what no disc of the catalog holds yet
    bool compareContent = false; // --compare content: by MD5, not by size and time

    QString repairFolder; // --repair DIR
};

struct CliCommand {
    enum class Action { Run, Help, Version, Repair };
    Action action = Action::Run;
    CliOptions options;
};

// Reads arguments (the program's name first). Throws CliUsageError with a
// one-line message on an unknown option, a missing or bad value, or when no
// element is named at all.
CliCommand parseCommandLine(const QStringList &arguments);

// The options in the order --help shows them, each with its names, value and
// description; parseCommandLine registers the same table.
struct CliOptionSpec {
    const char *section;     // heading in --help
    QStringList names;       // short and long names, without dashes
    QString valueName;       // empty for a switch
    QString description;
};
const QList<CliOptionSpec> &cliOptionSpecs();
