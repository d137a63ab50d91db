/*
 * Turns a report's text into the bytes of one of two text forms, and writes bytes to a file, with
 * a failure thrown as an exception.
 */
#include "ReportFile.h"

#include "FileError.h"
#include "TextCodec.h"
#include "WholeFile.h"

QByteArray reportFileBytes(const QString &report)
{
    QByteArray bytes;
    // Two bytes for the mark and two per UTF-16 unit: "abc" takes 8.
    bytes.reserve(2 + report.size() * 2);
    bytes.append(char(0xFF)).append(char(0xFE));
    bytes.append(EncodeUtf16LE(report));
    return bytes;
}

QByteArray reportFileBytes(const QString &report, TTextForm form)
{
    return form == TTextForm::Utf8Lf ? EncodeUnixText(report) : reportFileBytes(report);
}

void writeReportFile(const QString &fileName, const QByteArray &bytes)
{
    const QString reason = WriteWholeFile(fileName, bytes);
    // An empty reason means success.
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(fileName, reason);
}
