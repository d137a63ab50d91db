// "Archive what's new": the list compared with the catalog's discs on a
// worker thread through the runner, then left holding only what no good
// disc holds. The history records the change, so Undo brings the full list
// back; "Write disks..." after the next run records the new discs as usual.
#include "MainCommands.h"

#include "ArchiveComparison.h"
#include "Catalog.h"
#include "CatalogError.h"
#include "Elements.h"
#include "FileError.h"
#include "FileNameCodec.h"
#include "MeasureProgress.h"
#include "NewOnlyList.h"
#include "SizeFormat.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <QFileInfo>

void TMainCommands::archiveNew(const QString &catalogFile)
{
    if (m_list.Count() == 0)
        return;
    if (!QFileInfo::exists(catalogFile)) {
        emit statusMessage(LocalText(QStringLiteral("ArchiveNewNoCatalog")));
        return;
    }
    recordChange(); // the list as it was, for Undo
    MeasureProgress progress;
    ArchiveComparisonResult result;
    int removed = 0;
    TWorkRunner::Job job;
    job.task = LocalText(QStringLiteral("ProgressArchiveNew"));
    job.work = [&, this] {
        try {
            const Catalog catalog(catalogFile);
            result = ArchiveComparison::compare(catalog, m_list, ArchiveCompare::PathSizeTime, &progress);
        } catch (const CatalogError &e) {
            throw TFileError(e.message);
        }
        if (result.cancelled)
            return false;
        removed = NewOnlyList::apply(m_list, result.verdicts);
        return true;
    };
    job.cancel = [&progress] { progress.cancel(); };
    job.detail = [&progress] {
        return ShownFileName(progress.currentPath()) + QLatin1Char('\n')
               + LocalText(QStringLiteral("ProgressFiles"),
                           {QString::number(progress.files()), FormatSizeBytes(progress.bytes(), true)});
    };
    if (!m_runner->run(job))
        return;
    m_refresh();
    emit statusMessage(LocalText(QStringLiteral("ArchiveNewDone"),
                                 {QString::number(result.news.unchangedFiles),
                                  FormatSizeMB(result.news.unchangedBytes, true), QString::number(removed),
                                  QString::number(result.news.newFiles),
                                  QString::number(result.news.changed.size())}));
}
