// tessapart-cli --new-only: the list made to hold only what no disc of the
// catalog holds yet (ArchiveComparison, NewOnlyList), before it is measured.
#pragma once

#include "ArchiveNews.h"

class CliProgress;
class TElements;
struct CliOptions;

// Throws TFileError when the catalog cannot be read.
ArchiveNews keepOnlyNew(TElements &list, const CliOptions &options, CliProgress &progress);
