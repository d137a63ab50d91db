// Makes the parity images of a set of written data images: LABEL_P1.iso ..
// LABEL_PK.iso beside them. The parity shards are computed into new
// temporary files in the folder (not synced: only the parity images are),
// each wrapped into its parity image, read back, checked, synced and named;
// the temporary files are removed.
#pragma once

#include "ParityEncoder.h"
#include "ParityProgress.h"

#include <QList>
#include <QString>

class DiskWriteControl;

class ParitySetWriter {
public:
    struct Result {
        QString path;    // the parity image, written or meant
        bool written = false;
        QString message; // why not, when not written
        QString volumeId;
    };

    // "<label>_P1.iso" and its volume ID "<LABEL>_P1" for parity image j (1-based).
    static QString imageFileName(const QString &label, int j);
    static QString volumeId(const QString &label, int j);

    // Writes parityCount parity images of images into folder. Existing
    // parity images are replaced only when replace. One result per parity
    // image; false when any is not written (with *error, or *error empty when
    // cancelled).
    static bool write(const QList<ParityEncoder::DataImage> &images, const QString &label, int parityCount,
                      const QString &folder, bool replace, DiskWriteControl &control, QList<Result> *results,
                      QString *error, const ParityProgress &progress = {});
};
