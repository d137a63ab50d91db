/*
 * Compares the element list with the catalog of written discs and cuts it down to what is new.
 * ArchiveComparison gives the verdicts, NewOnlyList applies them to the caller's list in place,
 * and the counts go back as ArchiveNews and to the user as a progress note. Without a catalog the
 * list stays whole.
 */
#include "CliNewOnly.h"

#include "ArchiveComparison.h"
#include "Catalog.h"
#include "CatalogError.h"
#include "CliArchive.h"
#include "CliOptions.h"
#include "CliProgress.h"
#include "Elements.h"
#include "FileError.h"
#include "NewOnlyList.h"

#include <QFileInfo>

ArchiveNews keepOnlyNew(TElements &list, const CliOptions &options, CliProgress &progress)
{
    const QString file = cliCatalogFile(options.catalogFile);
    progress.step(options.compareContent ? QStringLiteral("Comparing with the catalog by content")
                                         : QStringLiteral("Comparing with the catalog"));
    ArchiveComparisonResult result;
    // No catalog yet: no disc holds anything, and none is made by reading.
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
        // A link whose target is gone comes here too: exists() is false for it, yet it is not
        // taken for a catalog never made.
        try {
            const Catalog catalog(file);
            result = ArchiveComparison::compare(catalog, list,
                                                options.compareContent ? ArchiveCompare::Content : ArchiveCompare::PathSizeTime);
        } catch (const CatalogError &e) {
            throw TFileError(e.message);
        }
        const int left = NewOnlyList::apply(list, result.verdicts);
        progress.note(QStringLiteral("%1 files unchanged on the discs (%2 elements left out), %3 new, %4 changed, "
                                     "%5 moved, %6 gone")
                          .arg(result.news.unchangedFiles)
                          .arg(left)
                          .arg(result.news.newFiles)
                          .arg(result.news.changed.size())
                          .arg(result.news.moved.size())
                          .arg(result.news.gone.size()));
    } else {
        progress.note(QStringLiteral("the catalog \"%1\" does not exist yet: every file is new").arg(file));
    }
    // Set after the comparison, because the assignment of result above replaces the whole struct.
    result.news.byContent = options.compareContent;
    return result.news;
}
