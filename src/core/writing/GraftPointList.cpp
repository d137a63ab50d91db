/*
 * Builds the list text from the plan's entries, one line for a whole entry or one per chosen file.
 * Paths are tested for line breaks first, then escaped, then encoded, and a bad path discards the
 * lines gathered so far.
 */
#include "GraftPointList.h"

#include "FileNameCodec.h"
#include "WriteText.h"

QString GraftPointList::escape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // The name a=b\c becomes a\=b\\c, so the plain "=" put between the two paths stays the
        // only unescaped one on the line.
        if (c == QLatin1Char('\\') || c == QLatin1Char('='))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

QByteArray GraftPointList::text(const DiskPlan &plan, QString *error)
{
    QByteArray out;
    for (const DiskEntry &entry : plan.entries) {
        for (const QString &path : {entry.sourcePath, entry.discPath}) {
            if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
                // A caller may pass a null error and then learns of the failure only from the
                // empty result.
                if (error)
                    *error = writeText("WriteLineBreakInList", {path});
                return QByteArray();
            }
        }
        if (!entry.only) {
            out += EncodeFileName(escape(entry.discPath));
            out += '=';
            out += EncodeFileName(escape(entry.sourcePath));
            out += '\n';
            continue;
        }
        // A folder holding only some of its files: each file on a line of
        // its own; the folders on the way are made by the burning program.
        for (const QString &file : entry.only->Files) {
            if (file.contains(QLatin1Char('\n')) || file.contains(QLatin1Char('\r'))) {
                if (error)
                    *error = writeText("WriteLineBreakInList", {entry.sourcePath + QLatin1Char('/') + file});
                return QByteArray();
            }
            // The same relative path is added on both sides, so the file keeps its place below the
            // folder on the disc.
            out += EncodeFileName(escape(entry.discPath + QLatin1Char('/') + file));
            out += '=';
            out += EncodeFileName(escape(entry.sourcePath + QLatin1Char('/') + file));
            out += '\n';
        }
    }
    return out;
}
