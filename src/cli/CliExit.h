// Exit statuses of tessapart-cli, and the error that ends a run with one.
#pragma once

#include <QString>

enum CliExit {
    ExitDone = 0,     // every checked element is on a disk
    ExitUsage = 1,    // the command line is wrong
    ExitFile = 2,     // a file or folder could not be read or written
    ExitUnplaced = 3, // some element is oversized, over the disk limit or missing
    ExitUnchecked = 4, // --join: joined, but without an index nothing tells whether a last part is missing
};

// A usage error: one line, shown with the usage.
struct CliUsageError {
    QString message;
};
