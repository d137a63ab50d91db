#include "MediumReport.h"

#include "SizeFormat.h"
#include "StringTable.h"

std::vector<TMediumLine> MediumLines(const TDiskImageSize *disk)
{
    if (!disk || disk->DiscBytes < 0)
        return {{LocalText(QStringLiteral("DiscNotMeasured")), QString(), true}};
    std::vector<TMediumLine> lines{{LocalText(QStringLiteral("DiscSize")), FormatSizeMB(disk->DiscBytes, true), false}};
    if (disk->Fits)
        lines.push_back({LocalText(QStringLiteral("DiscSpaceLeft")), FormatSizeMB(disk->FreeBytes, true), false});
    else
        lines.push_back({LocalText(QStringLiteral("DiscDoesNotFit")), FormatSizeMB(-disk->FreeBytes, true), true});
    return lines;
}

QString MediumFitStatus(const TMediumReport &report)
{
    qsizetype failing = 0;
    for (const TDiskImageSize &d : report.Disks)
        if (!d.Fits)
            ++failing;
    const qsizetype total = qsizetype(report.Disks.size());
    // Nothing was placed (every element larger than the medium): no disk to
    // speak of, and the report lists the oversized elements.
    if (total == 0)
        return QString();
    // A plan of one disk, and one failing disk of several, have texts of
    // their own: "All 1 disks fit" and "1 of 3 disks do not fit" read wrong.
    if (failing == 0)
        return LocalText(QString::fromLatin1(total == 1 ? "OneDiskFits" : "DisksAllFit"),
                         {QString::number(total), report.MediumName});
    const char *key = total == 1 ? "OneDiskDoesNotFit" : failing == 1 ? "OneOfDisksDoesNotFit" : "DisksDoNotFit";
    return LocalText(QString::fromLatin1(key), {QString::number(failing), QString::number(total), report.MediumName});
}
