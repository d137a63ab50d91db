// tessapart-cli's archive commands: --find, --discs, --catalog-add and
// --check on the catalog of written discs.
#pragma once

#include <QString>
#include <QStringList>

// True when the arguments ask for an archive command rather than a plan.
bool isArchiveCommand(const QStringList &arguments);

// Runs it and returns the exit status: 0 done (found; every disc good), 3
// nothing found or damage found, 2 a catalog or disc that cannot be read or
// written (said on standard error). Throws CliUsageError.
int runArchiveCommand(const QStringList &arguments);

// The catalog file: given, else where AppPaths keeps it for this program.
QString cliCatalogFile(const QString &given);
