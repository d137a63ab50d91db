/*
 * Finds numbered parts on discs and writes them one after another into a single checked file. The
 * constructor opens the discs and then scans them: the index and checksum list beside a disc are
 * read first, and what they say is merged into the parts found by name. join works on one
 * resulting SplitFile: it refuses what can be refused without reading, streams the parts into a
 * temporary file while hashing them, and renames that file at the end. The parts point at disc
 * objects the SplitFiles owns, so a SplitFile can be joined only while that object lives.
 */
#include "SplitFiles.h"

#include "CatalogError.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "DiskNaming.h"
#include "FileNameCodec.h"
#include "SafeFile.h"
#include "WriteTemporary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace {

// One part line of an index. A number of 0 means there was no such line, which is what the lookup
// of an unlisted path yields.
struct PartRecord {
    int number = 0;
    int of = 0;
    qint64 offset = -1;
    qint64 wholeBytes = -1;
    QByteArray wholeMd5;
};

// What the writer left beside the disc: its part lines by the path on the
// disc of the entry they follow, and its checksum list's MD5s by path.
struct BesideDisc {
    QHash<QString, PartRecord> parts;
    QHash<QString, QByteArray> md5s;
};

// The disc's number in its set, and the folder its index and checksum list
// lie in; 0 when the disc has no number.
int besideFolder(const DiscSource &disc, QString *folder)
{
    int number = 0;
    if (disc.isFolder()) {
        // At most nine digits are taken, so the number fits an int: "disk01" gives 1, and a name
        // without digits at its end gives 0.
        static const QRegularExpression numbered(QStringLiteral("(\\d{1,9})$"));
        const QFileInfo info(disc.path());
        const QRegularExpressionMatch match = numbered.match(info.fileName());
        number = match.hasMatch() ? match.captured(1).toInt() : 0;
        *folder = info.absolutePath();
    } else {
        QString label;
        DiscRecords::splitVolumeId(disc.volumeId(), &label, &number);
        *folder = QFileInfo(disc.path()).absolutePath();
    }
    return number;
}

// "<32 hex digits>  <path>", or with "\" first a path with "\\" and "\n".
void readChecksums(const QString &fileName, QHash<QString, QByteArray> &md5s)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (QByteArray line : file.readAll().split('\n')) {
        const bool escaped = line.startsWith('\\');
        if (escaped)
            line.remove(0, 1);
        if (line.size() < 35 || line.mid(32, 2) != "  ")
            continue;
        const QByteArray md5 = QByteArray::fromHex(line.left(32));
        QByteArray path = line.mid(34);
        if (escaped) {
            QByteArray plain;
            for (qsizetype i = 0; i < path.size(); ++i) {
                // The byte after a backslash is consumed with it, so two backslashes and an n
                // become one backslash and an n, not a line break.
                if (path[i] == '\\' && i + 1 < path.size()) {
                    plain += path[++i] == 'n' ? '\n' : path[i];
                    continue;
                }
                plain += path[i];
            }
            path = plain;
        }
        // fromHex skips bytes that are not hex digits, so a line with such bytes among its first
        // 32 yields fewer than 16 and is dropped.
        if (md5.size() == 16)
            md5s.insert(DecodeFileName(path), md5);
    }
}

BesideDisc besideOf(const DiscSource &disc)
{
    BesideDisc beside;
    QString folder;
    const int number = besideFolder(disc, &folder);
    if (number <= 0)
        return beside;
    if (disc.isFolder())
        readChecksums(QDir(folder).filePath(DiskNaming::checksumFileName(number)), beside.md5s);
    QFile file(QDir(folder).filePath(DiskNaming::indexFileName(number)));
    if (!file.open(QIODevice::ReadOnly))
        return beside;
    static const QRegularExpression partLine(QStringLiteral(
        "^part (\\d+) of (\\d+) of .*: bytes from (\\d+), whole file (\\d+) bytes, MD5 ([0-9a-f]{32})$"));
    QString lastEntry;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype arrow = line.lastIndexOf(" -> ");
        if (arrow > 0) {
            lastEntry = DecodeFileName(line.mid(arrow + 4));
            continue;
        }
        const QRegularExpressionMatch match = partLine.match(QString::fromLatin1(line));
        // A part line describes the entry line before it; one that precedes every entry has no
        // path to belong to.
        if (!match.hasMatch() || lastEntry.isEmpty())
            continue;
        PartRecord record{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toLongLong(),
                          match.captured(4).toLongLong(), QByteArray::fromHex(match.captured(5).toLatin1())};
        beside.parts.insert(lastEntry, record);
    }
    return beside;
}

// The length the index gives part number n: up to where the next part
// starts, or to the whole file's end; -1 when it cannot tell.
qint64 indexedLength(const SplitFile &file, int n)
{
    // With parts at 0 and 700 of a 1000-byte file, part 1 has 700 - 0 = 700 bytes and part 2, the
    // last, 1000 - 700 = 300.
    const SplitPart &part = file.parts[n];
    if (part.offset < 0)
        return -1;
    if (n == file.of)
        return file.wholeBytes >= 0 ? file.wholeBytes - part.offset : -1;
    const auto next = file.parts.constFind(n + 1);
    return next != file.parts.cend() && next->offset >= 0 ? next->offset - part.offset : -1;
}

} // namespace

QStringList SplitFile::missing() const
{
    // Without an index the highest number found counts as the last: parts 1 and 3 name NAME.002 as
    // missing.
    const int last = of > 0 ? of : (parts.isEmpty() ? 0 : parts.lastKey());
    QStringList names;
    // Three digits at least, more when the last number needs them: NAME.002 of 12 parts, NAME.0002
    // of 1200.
    const int width = qMax(3, int(QString::number(last).size()));
    for (int n = 1; n <= last; ++n)
        if (!parts.contains(n))
            names << name + QLatin1Char('.') + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return names;
}

qint64 SplitFile::partBytes() const
{
    qint64 sum = 0;
    for (const SplitPart &part : parts)
        sum += part.bytes;
    return sum;
}

QString SplitJoinOutcome::message(const SplitFile &file, const QString &target) const
{
    switch (result) {
    case Result::Joined:
        return QString();
    case Result::Missing:
        return QStringLiteral("\"%1\" cannot be joined: %2 missing (give the disc that holds %3)")
            .arg(file.name, parts.join(QStringLiteral(", ")), parts.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    case Result::Exists:
        return QStringLiteral("\"%1\" exists already: give another name").arg(target);
    case Result::Changed:
        if (found >= 0)
            return QStringLiteral("\"%1\" on \"%2\" is changed: %3 bytes, the index says %4")
                .arg(parts.value(0), disc).arg(found).arg(expected);
        return QStringLiteral("\"%1\" on \"%2\" is changed: its MD5 is not the one its disc records").arg(parts.value(0), disc);
    case Result::WrongWhole:
        if (found >= 0)
            return QStringLiteral("\"%1\": the parts hold %2 bytes, the file had %3").arg(file.name).arg(found).arg(expected);
        return QStringLiteral("\"%1\": the parts joined give another MD5 than the file had (%2)").arg(file.name, reason);
    case Result::ReadFailed:
        return QStringLiteral("\"%1\" on \"%2\" %3").arg(parts.value(0), disc, reason);
    case Result::WriteFailed:
        return QStringLiteral("\"%1\" cannot be written: %2").arg(path, reason);
    case Result::Cancelled:
        return QStringLiteral("\"%1\": cancelled").arg(file.name);
    }
    return QString();
}

SplitFiles::SplitFiles(const QStringList &discs)
{
    // The parts keep raw pointers to the discs: each disc lies behind its own unique_ptr and so
    // stays put while m_discs grows.
    for (const QString &path : discs)
        m_discs.push_back(std::make_unique<DiscSource>(path));
    for (const auto &disc : m_discs)
        scan(*disc);
}

// Defined here, where DiscSource is a complete type, as unique_ptr needs to delete it.
SplitFiles::~SplitFiles() = default;

void SplitFiles::scan(const DiscSource &disc)
{
    // The last dot counts: "a.001.002" is part 2 of "a.001".
    static const QRegularExpression partName(QStringLiteral("^(.+)\\.(\\d{3,9})$"));
    const BesideDisc beside = besideOf(disc);
    for (const CatalogFile &file : disc.files()) {
        const QRegularExpressionMatch match = partName.match(file.path);
        if (!match.hasMatch())
            continue;
        const PartRecord record = beside.parts.value(file.path);
        // The index's number goes before the one in the name. Without a record the name decides,
        // and NAME.000 is no part.
        const int number = record.number > 0 ? record.number : match.captured(2).toInt();
        if (number <= 0)
            continue;
        const QString name = match.captured(1);
        qsizetype at = 0;
        while (at < m_files.size() && m_files[at].name != name)
            ++at;
        if (at == m_files.size()) {
            m_files.append(SplitFile{});
            m_files.last().name = name;
        }
        SplitFile &split = m_files[at];
        // Each disc whose index lists the part can supply the whole file's data; where several do,
        // the one scanned last stands.
        if (record.of > 0) {
            split.of = record.of;
            split.wholeBytes = record.wholeBytes;
            split.wholeMd5 = record.wholeMd5;
        }
        // A part found on two discs is taken from the one given first. An MD5 the disc itself
        // records goes before the checksum list's.
        if (!split.parts.contains(number))
            split.parts.insert(number, SplitPart{&disc, file.path, file.size, record.offset,
                                                 file.md5.isEmpty() ? beside.md5s.value(file.path) : file.md5});
    }
    std::sort(m_files.begin(), m_files.end(), [](const SplitFile &a, const SplitFile &b) { return a.name < b.name; });
}

SplitJoinOutcome SplitFiles::join(const SplitFile &file, const QString &target, const Progress &progress)
{
    using Result = SplitJoinOutcome::Result;
    SplitJoinOutcome outcome;
    const QStringList missing = file.missing();
    if (!missing.isEmpty()) {
        outcome.result = Result::Missing;
        outcome.parts = missing;
        return outcome;
    }
    // exists() follows links and is false for one whose target is gone, so isSymLink is asked as
    // well.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        outcome.result = Result::Exists;
        return outcome;
    }
    // A part of another length than the index gives is named before
    // anything is read.
    for (auto it = file.parts.cbegin(); it != file.parts.cend(); ++it) {
        // Where the index cannot tell (-1), the part passes here and is left to the checks after
        // reading.
        const qint64 length = indexedLength(file, it.key());
        if (length >= 0 && length != it->bytes) {
            outcome.result = Result::Changed;
            outcome.parts << it->discPath;
            outcome.disc = it->disc->path();
            outcome.found = it->bytes;
            outcome.expected = length;
            return outcome;
        }
    }
    const QString temporary = WriteTemporary::nameOf(target);
    QString error;
    if (!WriteTemporary::clear(temporary, false, &error)) {
        outcome.result = Result::WriteFailed;
        outcome.path = temporary;
        outcome.reason = error;
        return outcome;
    }
    const QByteArray encodedTemporary = EncodeFileName(temporary);
    const int fd = SafeFile::createNew(encodedTemporary);
    if (fd < 0) {
        outcome.result = Result::WriteFailed;
        outcome.path = temporary;
        outcome.reason = SafeFile::reason(errno);
        return outcome;
    }
    // Sets the result only if none is set yet, and tells whether it did. The first failure thus
    // keeps its details: after a failed write the reader may report an error too, which must not
    // overwrite them.
    const auto failed = [&outcome](Result result) { return outcome.result == Result::Joined ? (outcome.result = result, true) : false; };
    QCryptographicHash whole(QCryptographicHash::Md5);
    qint64 written = 0;
    // QMap walks its keys in ascending order, so the parts are appended by number.
    for (auto it = file.parts.cbegin(); outcome.joined() && it != file.parts.cend(); ++it) {
        QCryptographicHash part(QCryptographicHash::Md5);
        QString readError;
        bool stopped = false;
        const bool ok = it->disc->read(it->discPath, [&](QByteArrayView bytes) {
            const QString failure = SafeFile::writeAll(fd, bytes.data(), bytes.size());
            if (!failure.isEmpty()) {
                failed(Result::WriteFailed);
                outcome.path = temporary;
                outcome.reason = failure;
                return false;
            }
            whole.addData(bytes);
            if (!it->md5.isEmpty())
                part.addData(bytes);
            written += bytes.size();
            // A cancel and a failed write both end the read by returning false; stopped tells them
            // apart afterwards.
            if (progress && !progress(bytes.size())) {
                stopped = true;
                return false;
            }
            return true;
        }, &readError);
        // A part's MD5 can be compared only once it is read to its end, when its bytes are in the
        // temporary file already; a mismatch ends the loop and that file is removed below.
        if (stopped) {
            failed(Result::Cancelled);
        } else if (!ok && failed(Result::ReadFailed)) {
            outcome.parts << it->discPath;
            outcome.disc = it->disc->path();
            outcome.reason = readError;
        } else if (ok && !it->md5.isEmpty() && part.result() != it->md5 && failed(Result::Changed)) {
            outcome.parts << it->discPath;
            outcome.disc = it->disc->path();
        }
    }
    // Catches what the single lengths cannot show, for instance when an index gave the whole size
    // but some part has no offset.
    if (outcome.joined() && file.wholeBytes >= 0 && written != file.wholeBytes) {
        outcome.result = Result::WrongWhole;
        outcome.found = written;
        outcome.expected = file.wholeBytes;
    }
    if (outcome.joined() && !file.wholeMd5.isEmpty() && whole.result() != file.wholeMd5) {
        outcome.result = Result::WrongWhole;
        // found stays -1 here, by which message() picks the wording about the MD5.
        outcome.reason = QStringLiteral("MD5 %1, the index says %2")
                             .arg(QString::fromLatin1(whole.result().toHex()), QString::fromLatin1(file.wholeMd5.toHex()));
    }
    // The bytes are forced out before the name is given; otherwise a crash could leave target
    // named but incomplete.
    if (outcome.joined() && ::fsync(fd) != 0) {
        outcome.result = Result::WriteFailed;
        outcome.path = temporary;
        outcome.reason = SafeFile::reason(errno);
    }
    // close runs whatever happened before, so the descriptor is not leaked; its error counts only
    // if nothing failed earlier.
    if (::close(fd) != 0 && failed(Result::WriteFailed)) {
        outcome.path = temporary;
        outcome.reason = SafeFile::reason(errno);
    }
    // The check at the start may be out of date by now. RENAME_NOREPLACE tests and renames in one
    // step, so a file that has appeared at target since is left alone and the outcome is Exists.
    if (outcome.joined()
        && ::renameat2(AT_FDCWD, encodedTemporary.constData(), AT_FDCWD, EncodeFileName(target).constData(), RENAME_NOREPLACE) != 0) {
        outcome.result = errno == EEXIST ? Result::Exists : Result::WriteFailed;
        outcome.path = target;
        outcome.reason = SafeFile::reason(errno);
    }
    // Covers the failures after the file was created, a failed rename included; the earlier
    // returns come before it exists.
    if (!outcome.joined())
        ::unlink(encodedTemporary.constData());
    return outcome;
}
