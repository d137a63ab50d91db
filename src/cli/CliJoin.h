// tessapart-cli --join PATH... -o FILE|DIR: puts files split across discs
// together again (SplitFiles.h).
#pragma once

#include <QStringList>

bool isJoinCommand(const QStringList &arguments);
// Parses and runs; the exit status. Throws CliUsageError on a wrong command line.
int runJoinCommand(const QStringList &arguments);
