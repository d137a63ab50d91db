/*
 * Encodes a report as bytes and stores bytes in a file by way of a temporary one.
 */
#include "ReportFile.h"

#include "FileError.h"
#include "TextCodec.h"

#include <QSaveFile>

QByteArray reportFileBytes(const QString &report)
{
    QByteArray bytes;
    bytes.reserve(2 + report.size() * 2);
    bytes.append(char(0xFF)).append(char(0xFE));
    bytes.append(EncodeUtf16LE(report));
    return bytes;
}

void writeReportFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TFileError::cannotCreate(fileName, file.errorString());
    // Only commit() replaces the old file; a short write throws before it, and the temporary file
    // is dropped.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TFileError::cannotCreate(fileName, file.errorString());
}
