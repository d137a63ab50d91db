#include "DiscRecords.h"

#include "Catalog.h"
#include "CatalogError.h"
#include "DiscSource.h"
#include "DiskNaming.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// The writer's index beside an image: "original -> path on the disk", one
// element a line. Each file's original is its element's original and the
// rest of its path below the element.
void addOriginals(const QString &indexFile, QList<CatalogFile> &files)
{
    QFile file(indexFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QPair<QString, QString>> entries; // disc path, original
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype arrow = line.lastIndexOf(" -> ");
        if (arrow > 0)
            entries.append({QString::fromUtf8(line.mid(arrow + 4)), QString::fromUtf8(line.left(arrow))});
    }
    for (CatalogFile &f : files) {
        for (const auto &[discPath, original] : std::as_const(entries)) {
            if (f.path == discPath) {
                f.original = original;
                break;
            }
            if (f.path.startsWith(discPath) && f.path.at(discPath.size()) == u'/') {
                f.original = original + f.path.mid(discPath.size());
                break;
            }
        }
    }
}

} // namespace

void DiscRecords::splitVolumeId(const QString &volumeId, QString *setLabel, int *number)
{
    static const QRegularExpression numbered(QStringLiteral("^(.+)_(\\d{1,9})$"));
    // A parity image of the set: "PHOTOS_P1" belongs to "PHOTOS", at no number.
    static const QRegularExpression parity(QStringLiteral("^(.+)_P\\d{1,3}$"));
    if (const QRegularExpressionMatch p = parity.match(volumeId); p.hasMatch()) {
        *setLabel = p.captured(1);
        *number = 0;
        return;
    }
    const QRegularExpressionMatch match = numbered.match(volumeId);
    *setLabel = match.hasMatch() ? match.captured(1) : volumeId;
    *number = match.hasMatch() ? match.captured(2).toInt() : 0;
}

CatalogDisc DiscRecords::fromSource(const DiscSource &source, bool checksums)
{
    CatalogDisc disc;
    disc.volumeId = source.volumeId();
    splitVolumeId(disc.volumeId, &disc.setLabel, &disc.number);
    disc.form = source.isFolder() ? QStringLiteral("folder") : QStringLiteral("image");
    disc.status = QString::fromLatin1(CatalogDisc::Added);
    disc.written = source.created();
    disc.imageBytes = source.imageBytes();
    disc.sessionMd5 = source.sessionMd5();
    disc.files = source.files();
    if (!source.isFolder() && disc.number > 0) {
        const QFileInfo image(source.path());
        addOriginals(image.dir().filePath(DiskNaming::indexFileName(disc.number)), disc.files);
    }
    if (checksums) {
        for (CatalogFile &file : disc.files) {
            if (!file.md5.isEmpty())
                continue;
            QString error;
            if (!source.md5Of(file.path, &file.md5, &error, {}))
                throw CatalogError{QStringLiteral("\"%1\" on \"%2\" %3").arg(file.path, source.path(), error)};
        }
    }
    return disc;
}

CatalogDisc DiscRecords::fromWritten(const DiskWriteResult &result, const QString &medium)
{
    CatalogDisc disc;
    disc.volumeId = result.volumeId;
    splitVolumeId(disc.volumeId, &disc.setLabel, &disc.number);
    disc.medium = medium;
    disc.written = QDateTime::currentSecsSinceEpoch();
    const bool image = result.path.endsWith(QStringLiteral(".iso"));
    const bool list = result.path.endsWith(QStringLiteral(".list"));
    disc.form = image ? QStringLiteral("image") : list ? QStringLiteral("list") : QStringLiteral("folder");
    disc.status = QString::fromLatin1(list ? CatalogDisc::Listed : CatalogDisc::Verified);
    if (image) {
        const DiscSource written(result.path);
        disc.volumeId = written.volumeId();
        disc.written = written.created();
        disc.imageBytes = written.imageBytes();
        disc.sessionMd5 = written.sessionMd5();
    }
    for (const WrittenFile &file : result.files)
        disc.files.append({file.discPath, file.sourcePath, file.size, file.mtime, file.md5});
    return disc;
}

qint64 DiscRecords::identify(const Catalog &catalog, const DiscSource &source)
{
    if (const auto disc = catalog.discByVolumeId(source.volumeId()))
        return disc->id;
    if (!source.isFolder())
        return 0;
    // A folder is the disc with which it shares the most paths, and at
    // least half of the disc's: a damaged disc is still known.
    QSet<QString> paths;
    for (const CatalogFile &file : source.files())
        paths.insert(file.path);
    qint64 best = 0, bestShared = 0;
    for (const CatalogDisc &disc : catalog.discs()) {
        qint64 shared = 0;
        for (const CatalogFile &file : catalog.filesOf(disc.id))
            shared += paths.contains(file.path) ? 1 : 0;
        if (shared > bestShared && 2 * shared >= disc.fileCount) {
            best = disc.id;
            bestShared = shared;
        }
    }
    return best;
}
