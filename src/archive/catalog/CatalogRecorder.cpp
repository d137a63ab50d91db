#include "CatalogRecorder.h"

#include "Catalog.h"
#include "CatalogError.h"
#include "DiscRecords.h"
#include "DiscSource.h"

#include <memory>

DiskWriteJob::DiskRecorder CatalogRecorder::forJob(const QString &catalogFile, const QString &medium)
{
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
            return QStringLiteral("The disk is written but not recorded in the catalog. ") + e.message;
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
        return QStringLiteral("The image is written but not recorded in the catalog. ") + e.message;
    }
}
