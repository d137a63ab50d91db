/*
 * Turns finished disks into catalog records and reports back in text: an empty answer means there
 * is nothing to complain of. DiscRecords builds the record, Catalog stores it, and a CatalogError
 * from either is caught here, so a failed recording does not throw it into the writing job.
 */
#include "CatalogRecorder.h"

#include "Catalog.h"
#include "CatalogError.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "WriteText.h"

#include <memory>

DiskWriteJob::DiskRecorder CatalogRecorder::forJob(const QString &catalogFile, const QString &medium)
{
    // Shared by the copies of the returned function, so one job keeps one open catalog. When
    // opening throws, the pointer stays null and the next disk tries again.
    auto catalog = std::make_shared<std::unique_ptr<Catalog>>();
    return [catalog, catalogFile, medium](const DiskWriteResult &result) -> QString {
        const bool image = result.path.endsWith(QStringLiteral(".iso"));
        if (image && result.status != DiskWriteResult::Status::Verified)
            return QString();
        try {
            if (!*catalog)
                *catalog = std::make_unique<Catalog>(catalogFile);
            (*catalog)->recordDisc(DiscRecords::fromWritten(result, medium));
            return QString();
        } catch (const CatalogError &e) {
            return writeText("CatalogDiskNotRecorded", {e.message});
        }
    };
}

QString CatalogRecorder::recordImage(const QString &catalogFile, const QString &medium, const QString &imagePath)
{
    try {
        const DiscSource source(imagePath);
        CatalogDisc disc = DiscRecords::fromSource(source, false);
        disc.medium = medium;
        disc.status = QString::fromLatin1(CatalogDisc::Verified);
        Catalog(catalogFile).recordDisc(disc);
        return QString();
    } catch (const CatalogError &e) {
        return writeText("CatalogImageNotRecorded", {e.message});
    }
}

QString CatalogRecorder::recordKept(const QString &catalogFile, const QString &medium, const DiskWriteResult &result)
{
    try {
        Catalog catalog(catalogFile);
        const CatalogDisc disc = DiscRecords::fromWritten(result, medium);
        // Recording a disc again replaces its row together with its checks, so a disc already held
        // is left alone.
        if (!catalog.holdsDisc(Catalog::identityOf(disc)))
            catalog.recordDisc(disc);
        return QString();
    } catch (const CatalogError &e) {
        return writeText("CatalogDiskNotRecorded", {e.message});
    }
}
