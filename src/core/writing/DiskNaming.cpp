/*
 * Derives the names of a disk and its companion files from a label, a date or the disk number,
 * with no state kept between calls. The number text comes from DiskLayout in each name, so the
 * names of one disk agree.
 */
#include "DiskNaming.h"

#include "DiskLayout.h"

namespace {

constexpr int kMaxVolumeId = 32;

} // namespace

QString DiskNaming::defaultLabel(const QDate &date)
{
    return QStringLiteral("TESSAPART_") + date.toString(QStringLiteral("yyyyMMdd"));
}

QString DiskNaming::volumeId(const QString &label, int diskNumber)
{
    const QString suffix = QLatin1Char('_') + DiskLayout::numberText(diskNumber);
    QString id;
    for (const QChar c : label.toUpper()) {
        const bool d = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_');
        id.append(d ? c : QLatin1Char('_'));
    }
    // The label gives way, never the number: with the suffix "_01" it is cut to 29 characters, so
    // disks of one long label still get different IDs.
    id.truncate(qMax<qsizetype>(0, kMaxVolumeId - suffix.size()));
    return id + suffix;
}

QString DiskNaming::imageFileName(const QString &label, int diskNumber)
{
    QString name = label;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // A NUL would end the name early once it is passed to the system as a C string.
    name.remove(QChar(0));
    return name + QLatin1Char('_') + DiskLayout::numberText(diskNumber) + QStringLiteral(".iso");
}

QString DiskNaming::folderName(int diskNumber)
{
    return QStringLiteral("Disk ") + DiskLayout::numberText(diskNumber);
}

QString DiskNaming::listFileName(int diskNumber)
{
    return QStringLiteral("disk") + DiskLayout::numberText(diskNumber) + QStringLiteral(".list");
}

QString DiskNaming::checksumFileName(int diskNumber)
{
    return QStringLiteral("disk") + DiskLayout::numberText(diskNumber) + QStringLiteral(".md5");
}

QString DiskNaming::indexFileName(int diskNumber)
{
    return QStringLiteral("disk") + DiskLayout::numberText(diskNumber) + QStringLiteral("-index.txt");
}
