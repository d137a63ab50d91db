// The element list file: one line per element, a group's paths joined by ";".
// Written as UTF-16LE with a byte-order mark and CR LF between lines (none
// after the last); read in any encoding and line-break style other programs
// produce.
#include "Elements.h"

#include "FileError.h"
#include "TextCodec.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// A line ends at CR, at LF or at CR LF; after a line one CR and then one LF
// are skipped, so CR CR LF leaves an empty line and LF CR starts one. A line
// break at the very end starts no further line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        lines.append(text.mid(start, i - start));
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
    return lines;
}

bool endsWithSeparator(const QString &line)
{
    return !line.isEmpty() && (line.back() == u'/' || line.back() == QDir::separator());
}

} // namespace

void TElements::SaveToFile(const QString &fileName) const
{
    QByteArray bytes("\xFF\xFE", 2);
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            bytes.append(EncodeUtf16LE(QStringLiteral("\r\n")));
        bytes.append(EncodeUtf16LE(Items[i]->GetPaths()));
    }
    // The old file stays as it was unless the new one was written in full.
    const QString reason = WriteWholeFile(fileName, bytes);
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(shownName(fileName), reason);
}

void TElements::LoadFromFile(const QString &fileName)
{
    // Only an existing entry that is not a folder counts as a file; anything
    // else leaves the list alone without a word.
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return;
    // Devices and pipes may never end; only plain files are read.
    if (!info.isFile())
        throw TFileError::cannotOpen(shownName(fileName), QStringLiteral("Not a regular file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError::cannotOpen(shownName(fileName), file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TFileError::cannotOpen(shownName(fileName), file.errorString());
    file.close();

    // The list is replaced only now that the file was read in full.
    const QStringList lines = splitLines(DecodeTextFile(bytes));
    Clear();
    SetCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        QString line = lines[i];
        if (endsWithSeparator(line))
            line.chop(1);
        Items[i]->SetPaths(line);
    }
}
