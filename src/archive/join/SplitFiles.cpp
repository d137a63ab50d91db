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

struct PartRecord {
    int number = 0;
    int of = 0;
    qint64 wholeBytes = -1;
    QByteArray wholeMd5;
};

// The index beside the disc, if the writer left one there: the part lines
// by the path on the disc of the entry they follow.
QHash<QString, PartRecord> partsInIndex(const DiscSource &disc)
{
    int number = 0;
    QString besideFolder;
    if (disc.isFolder()) {
        static const QRegularExpression numbered(QStringLiteral("(\\d{1,9})$"));
        const QFileInfo folder(disc.path());
        const QRegularExpressionMatch match = numbered.match(folder.fileName());
        number = match.hasMatch() ? match.captured(1).toInt() : 0;
        besideFolder = folder.absolutePath();
    } else {
        QString label;
        DiscRecords::splitVolumeId(disc.volumeId(), &label, &number);
        besideFolder = QFileInfo(disc.path()).absolutePath();
    }
    QHash<QString, PartRecord> parts;
    if (number <= 0)
        return parts;
    QFile file(QDir(besideFolder).filePath(DiskNaming::indexFileName(number)));
    if (!file.open(QIODevice::ReadOnly))
        return parts;
    static const QRegularExpression partLine(QStringLiteral(
        "^part (\\d+) of (\\d+) of .*: bytes from \\d+, whole file (\\d+) bytes, MD5 ([0-9a-f]{32})$"));
    QString lastEntry;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype arrow = line.lastIndexOf(" -> ");
        if (arrow > 0) {
            lastEntry = DecodeFileName(line.mid(arrow + 4));
            continue;
        }
        const QRegularExpressionMatch match = partLine.match(QString::fromLatin1(line));
        if (!match.hasMatch() || lastEntry.isEmpty())
            continue;
        PartRecord record{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toLongLong(),
                          QByteArray::fromHex(match.captured(4).toLatin1())};
        parts.insert(lastEntry, record);
    }
    return parts;
}

QString reasonOf(int error)
{
    return SafeFile::reason(error);
}

} // namespace

QStringList SplitFile::missing() const
{
    const int last = of > 0 ? of : (parts.isEmpty() ? 0 : parts.lastKey());
    QStringList names;
    const int width = qMax(3, int(QString::number(last).size()));
    for (int n = 1; n <= last; ++n)
        if (!parts.contains(n))
            names << name + QLatin1Char('.') + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return names;
}

SplitFiles::SplitFiles(const QStringList &discs)
{
    for (const QString &path : discs)
        m_discs.push_back(std::make_unique<DiscSource>(path));
    for (const auto &disc : m_discs)
        scan(*disc);
}

SplitFiles::~SplitFiles() = default;

void SplitFiles::scan(const DiscSource &disc)
{
    static const QRegularExpression partName(QStringLiteral("^(.+)\\.(\\d{3,9})$"));
    const QHash<QString, PartRecord> records = partsInIndex(disc);
    for (const CatalogFile &file : disc.files()) {
        const QRegularExpressionMatch match = partName.match(file.path);
        if (!match.hasMatch())
            continue;
        const PartRecord record = records.value(file.path);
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
        if (record.of > 0) {
            split.of = record.of;
            split.wholeBytes = record.wholeBytes;
            split.wholeMd5 = record.wholeMd5;
        }
        if (!split.parts.contains(number))
            split.parts.insert(number, SplitPart{&disc, file.path});
    }
    std::sort(m_files.begin(), m_files.end(), [](const SplitFile &a, const SplitFile &b) { return a.name < b.name; });
}

bool SplitFiles::join(const SplitFile &file, const QString &target, QString *error)
{
    const QStringList missing = file.missing();
    if (!missing.isEmpty()) {
        *error = QStringLiteral("\"%1\" cannot be joined: %2 missing (give the disc that holds %3)")
                     .arg(file.name, missing.join(QStringLiteral(", ")),
                          missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
        return false;
    }
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        *error = QStringLiteral("\"%1\" exists already: give another name").arg(target);
        return false;
    }
    const QString temporary = WriteTemporary::nameOf(target);
    if (!WriteTemporary::clear(temporary, false, error))
        return false;
    const QByteArray encodedTemporary = EncodeFileName(temporary);
    const int fd = SafeFile::createNew(encodedTemporary);
    if (fd < 0) {
        *error = QStringLiteral("\"%1\" cannot be made: %2").arg(temporary, reasonOf(errno));
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 written = 0;
    QString failure;
    for (auto it = file.parts.cbegin(); failure.isEmpty() && it != file.parts.cend(); ++it) {
        QString readError;
        const bool ok = it->disc->read(it->discPath, [&](QByteArrayView bytes) {
            failure = SafeFile::writeAll(fd, bytes.data(), bytes.size());
            if (!failure.isEmpty()) {
                failure = QStringLiteral("\"%1\" cannot be written: %2").arg(temporary, failure);
                return false;
            }
            hash.addData(bytes);
            written += bytes.size();
            return true;
        }, &readError);
        if (!ok && failure.isEmpty())
            failure = QStringLiteral("\"%1\" on \"%2\" %3").arg(it->discPath, it->disc->path(), readError);
    }
    if (failure.isEmpty() && file.wholeBytes >= 0 && written != file.wholeBytes)
        failure = QStringLiteral("\"%1\": the parts hold %2 bytes, the file had %3").arg(file.name).arg(written).arg(file.wholeBytes);
    if (failure.isEmpty() && !file.wholeMd5.isEmpty() && hash.result() != file.wholeMd5)
        failure = QStringLiteral("\"%1\": the parts joined give MD5 %2, the file had %3")
                      .arg(file.name, QString::fromLatin1(hash.result().toHex()), QString::fromLatin1(file.wholeMd5.toHex()));
    if (failure.isEmpty() && ::fsync(fd) != 0)
        failure = QStringLiteral("\"%1\" cannot be written: %2").arg(temporary, reasonOf(errno));
    if (::close(fd) != 0 && failure.isEmpty())
        failure = QStringLiteral("\"%1\" cannot be written: %2").arg(temporary, reasonOf(errno));
    if (failure.isEmpty()
        && ::renameat2(AT_FDCWD, encodedTemporary.constData(), AT_FDCWD, EncodeFileName(target).constData(), RENAME_NOREPLACE) != 0)
        failure = QStringLiteral("\"%1\" cannot be named \"%2\": %3").arg(temporary, target, reasonOf(errno));
    if (!failure.isEmpty()) {
        ::unlink(encodedTemporary.constData());
        *error = failure;
        return false;
    }
    return true;
}
