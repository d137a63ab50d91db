// The bridge from the disk writer to the catalog: a DiskWriteJob recorder
// that records each disk the job finishes, in the job's thread, in the step
// that marks the disk verified.
#pragma once

#include "DiskWriteJob.h"

class CatalogRecorder {
public:
    // Records images the job verified, folders it wrote (their MD5s were
    // computed while linking or copying) and burn lists ("listed"); an image
    // that was not read back is not recorded. The catalog is opened at the
    // first disk; when it cannot be opened or written, each disk's answer
    // says so and names the catalog. medium: the plan's medium, or empty.
    static DiskWriteJob::DiskRecorder forJob(const QString &catalogFile, const QString &medium);

    // Records a disk an earlier run finished and this run keeps (result as
    // the job would give it, with its files), unless the catalog holds it
    // already: a run killed between finishing a disk and recording it
    // records it when run again. Returns why it is not recorded, empty when
    // it is or was.
    static QString recordKept(const QString &catalogFile, const QString &medium, const DiskWriteResult &result);

    // Records an image written and read back outside the job (a parity image
    // of the set) as its reader sees it, "verified", on medium. Returns why
    // it is not recorded, empty when it is.
    static QString recordImage(const QString &catalogFile, const QString &medium, const QString &imagePath);
};
