/*
 * Writes a plan as a mkisofs path list, one "disc=source" line per entry, with "=" and "\" escaped
 * inside the paths: a=b becomes a\=b.
 */
#include "GraftPointList.h"

QString GraftPointList::escape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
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
            // A line break would split the entry in two. One such path drops the whole list, and
            // as an empty plan also gives an empty text, callers must look at the error.
            if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
                if (error)
                    *error = QStringLiteral("\"%1\" holds a line break and cannot be written in a burn list").arg(path);
                return QByteArray();
            }
        }
        out += escape(entry.discPath).toUtf8();
        out += '=';
        out += escape(entry.sourcePath).toUtf8();
        out += '\n';
    }
    return out;
}
