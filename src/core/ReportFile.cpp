#include "ReportFile.h"

#include "FileError.h"
#include "TextCodec.h"
#include "WholeFile.h"

void WriteReportFile(const QString &fileName, const QString &report)
{
    const QString reason = WriteWholeFile(fileName, QByteArray("\xFF\xFE", 2) + EncodeUtf16LE(report));
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(fileName, reason);
}
