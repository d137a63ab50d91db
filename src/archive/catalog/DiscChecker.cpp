/*
 * Compares the catalog's file rows with what a disc holds, cheapest test first: path, then size,
 * then an MD5 over the whole content. A failing file is noted and the loop goes on, so one check
 * names every bad file it meets.
 */
#include "DiscChecker.h"

#include "WriteText.h"

#include <QDateTime>
#include <QHash>

CatalogCheck DiscChecker::check(const DiscSource &disc, const QList<CatalogFile> &catalogued,
                                const DiscSource::Progress &progress, bool *cancelled)
{
    *cancelled = false;
    QHash<QString, qint64> sizes;
    for (const CatalogFile &file : disc.files())
        sizes.insert(file.path, file.size);
    CatalogCheck check;
    for (const CatalogFile &file : catalogued) {
        const auto size = sizes.constFind(file.path);
        if (size == sizes.constEnd()) {
            check.bad.append({file.path, writeText("CheckMissing")});
            continue;
        }
        if (*size != file.size) {
            check.bad.append({file.path, writeText("CheckOtherSize", {QString::number(*size), QString::number(file.size)})});
            continue;
        }
        QByteArray md5;
        QString error;
        if (!disc.md5Of(file.path, &md5, &error, progress)) {
            // A false answer without a reason means progress asked to stop. The early return
            // leaves checked at 0 and the rest unread.
            if (error.isEmpty()) {
                *cancelled = true;
                return check;
            }
            check.bad.append({file.path, error});
            continue;
        }
        ++check.filesRead;
        if (!file.md5.isEmpty() && md5 != file.md5)
            check.bad.append({file.path, writeText("CheckMd5Differs")});
    }
    check.checked = QDateTime::currentSecsSinceEpoch();
    return check;
}
