// tessapart-cli --repair DIR: checks and rebuilds the parity sets in a
// folder, says per image what was found and done on standard output, and
// gives the exit status.
#pragma once

#include <QString>

class CliProgress;

// ExitDone when every set found is whole again; ExitFile when some place is
// damaged on more than K images of a set, an image could not be rebuilt or
// placed, or no parity image is found. Ends the process by the signal on
// Ctrl+C (the image being rebuilt is removed).
int runRepair(const QString &folder, CliProgress &progress);
