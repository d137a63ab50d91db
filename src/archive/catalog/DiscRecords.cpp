/*
 * Builds catalog records from a disc source or a writer's result, and finds which recorded disc a
 * source is. Index tables on the disc are parsed first; the disc's own table supplies originals,
 * times and MD5s, and the other tables become records of the set's other discs. Volume IDs are
 * split the same way throughout, so records from either route fall under the same set label and
 * number. Identification goes from the volume ID over the session MD5 to a comparison of files,
 * and remembers which of them decided.
 */
#include "DiscRecords.h"

#include "Catalog.h"
#include "CatalogError.h"
#include "DiscIndex.h"
#include "DiscSource.h"
#include "DiskNaming.h"
#include "WriteText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace {

// The writer's index beside an image: "original -> path on the disk", one
// element a line. Each file's original is its element's original and the
// rest of its path below the element.
void addOriginals(const QString &indexFile, QList<CatalogFile> &files)
{
    QFile file(indexFile);
    // Without an index beside the image the originals simply stay empty, which means unknown.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QPair<QString, QString>> entries; // disc path, original
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Split at the last arrow, so an original containing one stays whole: "a -> b -> c" gives
        // the original "a -> b" and the disc path "c".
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
            // The slash test keeps an element from claiming a neighbour: "docs" takes "docs/a.txt"
            // but not "docs2/a.txt". The index is in range because an equal path was handled just
            // above. With the original "/home/docs", "docs/a.txt" becomes "/home/docs/a.txt".
            if (f.path.startsWith(discPath) && f.path.at(discPath.size()) == u'/') {
                f.original = original + f.path.mid(discPath.size());
                break;
            }
        }
    }
}

bool inIndexFolder(const QString &path)
{
    return path.startsWith(DiscIndex::folderName() + u'/');
}

// The consumer never asks to stop, so a false answer from read is a real failure and error holds
// its text.
QByteArray bytesOf(const DiscSource &source, const QString &discPath)
{
    QByteArray bytes;
    QString error;
    if (!source.read(discPath, [&bytes](QByteArrayView piece) {
            bytes += piece;
            return true;
        }, &error))
        throw CatalogError{QStringLiteral("\"%1\" on \"%2\" %3").arg(discPath, source.path(), error)};
    return bytes;
}

// Every index table source carries, in the order of their names.
QList<DiscIndexDisc> tablesOf(const DiscSource &source)
{
    QList<DiscIndexDisc> tables;
    for (const CatalogFile &file : source.files()) {
        // A single slash in the whole path means the table lies directly in the index folder, not
        // deeper.
        if (!inIndexFolder(file.path) || !file.path.endsWith(QStringLiteral(".tsv")) || file.path.count(u'/') != 1)
            continue;
        DiscIndexDisc disc;
        // The volume ID inside a table must lead back to the table's own path, so a renamed copy
        // is not taken for another disc's table.
        if (DiscIndex::parseTable(bytesOf(source, file.path), &disc) && DiscIndex::tableName(disc.volumeId) == file.path)
            tables.append(disc);
    }
    return tables;
}

// Filled by position: the order must follow the fields of CatalogFile.
CatalogFile rowOf(const WrittenFile &file)
{
    return {file.discPath, file.sourcePath, file.size, file.mtime, file.md5};
}

} // namespace

void DiscRecords::splitVolumeId(const QString &volumeId, QString *setLabel, int *number)
{
    // Nine digits at most always fit an int; a longer run of digits stays part of the label.
    static const QRegularExpression numbered(QStringLiteral("^(.+)_(\\d{1,9})$"));
    // A parity image of the set: "PHOTOS_P1" belongs to "PHOTOS", at no number.
    static const QRegularExpression parity(QStringLiteral("^(.+)_P\\d{1,3}$"));
    if (const QRegularExpressionMatch p = parity.match(volumeId); p.hasMatch()) {
        *setLabel = p.captured(1);
        *number = 0;
        return;
    }
    // The first group is greedy, so only the last number is split off: "PHOTOS_2020_01" gives
    // "PHOTOS_2020" and 1.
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
    const QList<DiscIndexDisc> tables = tablesOf(source);
    const auto own = std::find_if(tables.begin(), tables.end(),
                                  [&disc](const DiscIndexDisc &t) { return t.volumeId == disc.volumeId; });
    // A folder's name is no volume ID: a folder's own index is the one of
    // the highest number.
    const DiscIndexDisc *ownTable = own != tables.end() ? &*own : nullptr;
    if (!ownTable && source.isFolder())
        for (const DiscIndexDisc &table : tables)
            if (!ownTable || table.number > ownTable->number)
                ownTable = &table;
    if (ownTable) {
        // Removed before the checksums below, so index files are neither rows nor read for an MD5.
        disc.files.removeIf([](const CatalogFile &file) { return inIndexFolder(file.path); });
        QHash<QString, const WrittenFile *> indexed;
        for (const WrittenFile &file : ownTable->files)
            indexed.insert(file.discPath, &file);
        for (CatalogFile &file : disc.files) {
            const WrittenFile *row = indexed.value(file.path);
            // The table's row is taken only where it agrees with the disc: same size, and same MD5
            // if the disc records one. A file changed since keeps the values read from the disc
            // and has no original.
            if (row && row->size == file.size && (file.md5.isEmpty() || file.md5 == row->md5))
                file = rowOf(*row);
        }
        // A folder copied under another name gets back the volume ID, label and number it was
        // written with.
        if (source.isFolder()) {
            disc.volumeId = ownTable->volumeId;
            splitVolumeId(disc.volumeId, &disc.setLabel, &disc.number);
        }
    } else if (!source.isFolder() && disc.number > 0) {
        // Reached only by an image without a table of its own; the number from its volume ID picks
        // the index file beside it.
        const QFileInfo image(source.path());
        addOriginals(image.dir().filePath(DiskNaming::indexFileName(disc.number)), disc.files);
    }
    if (checksums) {
        for (CatalogFile &file : disc.files) {
            // MD5s recorded in the image or taken over from the table stand, and those files are
            // not read.
            if (!file.md5.isEmpty())
                continue;
            QString error;
            if (!source.md5Of(file.path, &file.md5, &error, {}))
                throw CatalogError{QStringLiteral("\"%1\" on \"%2\" %3").arg(file.path, source.path(), error)};
        }
    }
    return disc;
}

bool DiscRecords::ownIndex(const DiscSource &source, DiscIndexDisc *index)
{
    const QList<DiscIndexDisc> tables = tablesOf(source);
    const DiscIndexDisc *own = nullptr;
    // own points into tables, so the table is copied out before that list goes. A folder takes the
    // highest number, an image the table with its volume ID.
    for (const DiscIndexDisc &table : tables)
        if (source.isFolder() ? !own || table.number > own->number : table.volumeId == source.volumeId())
            own = &table;
    if (!own)
        return false;
    *index = *own;
    if (!source.isFolder()) {
        // For an image these three replace what the table says; for a folder the table's values
        // stay.
        index->written = source.created();
        index->imageBytes = source.imageBytes();
        index->sessionMd5 = source.sessionMd5();
    }
    return true;
}

QList<CatalogDisc> DiscRecords::setFromIndex(const DiscSource &source)
{
    QList<DiscIndexDisc> tables = tablesOf(source);
    if (tables.size() < 2)
        return {};
    // The disc's own table is the one of its volume ID (a folder's: the last
    // of its set); the others are the discs before it.
    std::sort(tables.begin(), tables.end(), [](const DiscIndexDisc &a, const DiscIndexDisc &b) { return a.number < b.number; });
    // Needs the sort above: back() is then the table of the highest number.
    const QString ownId = source.isFolder() ? tables.back().volumeId : source.volumeId();
    QList<CatalogDisc> discs;
    for (const DiscIndexDisc &table : std::as_const(tables)) {
        if (table.volumeId == ownId)
            continue;
        CatalogDisc disc;
        disc.volumeId = table.volumeId;
        splitVolumeId(disc.volumeId, &disc.setLabel, &disc.number);
        // The form is inferred: image bytes or a session MD5 exist only for an image, so a table
        // with neither describes a folder.
        disc.form = table.imageBytes > 0 || !table.sessionMd5.isEmpty() ? QStringLiteral("image") : QStringLiteral("folder");
        disc.status = QString::fromLatin1(CatalogDisc::Indexed);
        // A table without a date gets the date of the disc that carries it.
        disc.written = table.written > 0 ? table.written : source.created();
        disc.imageBytes = table.imageBytes;
        disc.sessionMd5 = table.sessionMd5;
        for (const WrittenFile &file : table.files)
            disc.files.append(rowOf(file));
        discs.append(disc);
    }
    return discs;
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
        // Read back from the image itself, so that the session MD5, which identifies the disc in
        // the catalog, equals the one found when the disc is read later. Folders and burn lists
        // keep the present time and the result's volume ID set above.
        const DiscSource written(result.path);
        disc.volumeId = written.volumeId();
        splitVolumeId(disc.volumeId, &disc.setLabel, &disc.number);
        disc.written = written.created();
        disc.imageBytes = written.imageBytes();
        disc.sessionMd5 = written.sessionMd5();
    }
    for (const WrittenFile &file : result.files)
        disc.files.append({file.discPath, file.sourcePath, file.size, file.mtime, file.md5});
    return disc;
}

DiscRecords::Identified DiscRecords::identify(const Catalog &catalog, const DiscSource &source)
{
    using By = Identified::By;
    const QList<CatalogDisc> named = catalog.discsByVolumeId(source.volumeId());
    Identified found;
    found.sameVolumeId = int(named.size());
    // A single disc of that volume ID is taken without comparing any content, so a disc with many
    // bad files is still matched to its record.
    if (named.size() == 1) {
        found.id = named.front().id;
        found.by = By::VolumeId;
        found.written = named.front().written;
        found.volumeId = named.front().volumeId;
        return found;
    }
    // Several discs share the volume ID here, or none does and the loop finds nothing.
    if (!source.sessionMd5().isEmpty()) {
        for (const CatalogDisc &disc : named) {
            if (disc.sessionMd5 == source.sessionMd5()) {
                found.id = disc.id;
                found.by = By::SessionMd5;
                found.written = disc.written;
                found.volumeId = disc.volumeId;
                return found;
            }
        }
    }
    // An image whose volume ID the catalog does not know stays unidentified; only a folder may be
    // matched by files alone.
    if (named.isEmpty() && !source.isFolder())
        return found;
    // By the files: among the discs of the volume ID (with none, among all:
    // a folder's name is no volume ID) the one holding the most of source's
    // paths at their sizes, then the most of its paths; with none of the
    // volume ID, at least half of the disc's own paths.
    QHash<QString, qint64> sizes;
    for (const CatalogFile &file : source.files())
        sizes.insert(file.path, file.size);
    const QList<CatalogDisc> candidates = named.isEmpty() ? catalog.discs() : named;
    qint64 bestSame = 0, bestShared = 0;
    bool bestForm = false;
    const QString form = source.isFolder() ? QStringLiteral("folder") : QStringLiteral("image");
    for (const CatalogDisc &disc : candidates) {
        qint64 shared = 0, same = 0;
        for (const CatalogFile &file : catalog.filesOf(disc.id)) {
            const auto size = sizes.constFind(file.path);
            if (size == sizes.constEnd())
                continue;
            ++shared;
            same += *size == file.size ? 1 : 0;
        }
        // With 5 recorded files, 2 shared are too few (4 < 5) and 3 are enough (6). Without this
        // bound a few common file names would tie a folder to an unrelated disc.
        if (named.isEmpty() && 2 * shared < disc.fileCount)
            continue;
        // An image and a folder of one plan hold the same files: a folder is
        // rather a disc written as a folder.
        const bool sameForm = disc.form == form;
        // Compared in order: 10 files of equal size out of 10 shared beat 9 out of 12, and the
        // form decides only when both counts are equal. The comparison is strict, so on a full tie
        // the earlier candidate stays.
        if (shared > 0 && std::tie(same, shared, sameForm) > std::tie(bestSame, bestShared, bestForm)) {
            found.id = disc.id;
            found.by = By::Files;
            found.written = disc.written;
            found.volumeId = disc.volumeId;
            bestSame = same;
            bestShared = shared;
            bestForm = sameForm;
        }
    }
    // The count taken at the start was for the folder's name, which matched nothing;
    // identifiedText needs the one for the volume ID found.
    if (named.isEmpty() && found.id != 0)
        found.sameVolumeId = int(catalog.discsByVolumeId(found.volumeId).size());
    // The list runs oldest first, so its back is the newest.
    if (found.id == 0 && !named.isEmpty()) {
        // Nothing of it left to tell them apart: the disc written last.
        found.id = named.back().id;
        found.by = By::VolumeId;
        found.written = named.back().written;
        found.volumeId = named.back().volumeId;
    }
    return found;
}

QString DiscRecords::identifiedText(const Identified &disc)
{
    // With fewer than two discs of that volume ID there was no choice to explain, even when the
    // files decided.
    if (disc.id == 0 || disc.sameVolumeId < 2)
        return QString();
    const char *how = disc.by == Identified::By::SessionMd5 ? "CatalogPickedBySessionMd5"
                    : disc.by == Identified::By::Files      ? "CatalogPickedByFiles"
                                                            : "CatalogPickedLast";
    const QString written = QDateTime::fromSecsSinceEpoch(disc.written, Qt::UTC).toString(Qt::ISODate);
    return writeText("CatalogPickedDisc", {QString::number(disc.sameVolumeId), disc.volumeId, written, writeText(how)});
}
