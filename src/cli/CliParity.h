// tessapart-cli --write images --parity K: the parity images written after
// the data images of a run.
#pragma once

#include "DiskPlan.h"
#include "DiskWriteTypes.h"

#include <QHash>
#include <QList>
#include <QStringList>

class CliProgress;

// The parity images' paths in write.targetFolder.
QStringList parityTargets(const DiskWriteOptions &write, int parity);

// Writes parity images of the disks (every one of them must be verified in
// written), K = parity. One result per parity image (number 1..K); with a
// disk not verified, none is written and each says why. *failed is set when
// any is not written. Ends the process by the signal on Ctrl+C (the parity
// image being written is removed). Each parity image written is recorded
// in catalogFile as a disc of the set (medium: the plan's, or empty).
QList<DiskWriteResult> writeParityImages(const DiskWriteOptions &write, const QList<DiskPlan> &disks,
                                         const QHash<int, DiskWriteResult> &written, int parity, bool replace,
                                         const QString &catalogFile, const QString &medium, CliProgress &progress,
                                         bool *failed);
