/*
 * Walks the matches once and either appends one as a row of its own or merges it into the row of
 * its split file, found again through a hash from set and name to row. The hash stores an index
 * rather than a pointer because the list grows meanwhile, and rows are never reordered, so the
 * index stays right.
 */
#include "SplitMatches.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString lastName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QStringList FoundRow::discs() const
{
    QStringList names;
    for (const FoundPart &part : parts)
        if (!names.contains(part.volumeId))
            names << part.volumeId;
    return names;
}

QList<FoundRow> GroupSplitParts(const QList<CatalogMatch> &matches)
{
    static const QRegularExpression partName(QStringLiteral("^(.+)\\.(\\d{3,9})$"));
    QList<FoundRow> rows;
    QHash<QPair<QString, QString>, qsizetype> splitRow; // (set, NAME) -> row
    for (const CatalogMatch &m : matches) {
        const QRegularExpressionMatch part = partName.match(m.path);
        const QString name = part.hasMatch() ? part.captured(1) : QString();
        // "a.iso.001" with original "/x/a.iso" is a part; with original "/x/a.iso.001" it is a
        // file by itself.
        if (name.isEmpty() || m.original.isEmpty() || lastName(m.original) != lastName(name)) {
            rows.append(FoundRow{m, {}});
            continue;
        }
        const FoundPart found{part.captured(2).toInt(), m.volumeId};
        const auto key = qMakePair(m.setLabel, name);
        const auto at = splitRow.constFind(key);
        if (at == splitRow.cend()) {
            FoundRow row{m, {found}};
            row.match.path = name;
            // The MD5 belongs to one part, not to the whole file.
            row.match.md5.clear();
            splitRow.insert(key, rows.size());
            rows.append(row);
            continue;
        }
        FoundRow &row = rows[*at];
        row.match.size += m.size;
        qsizetype i = 0;
        // Keeps the parts sorted whatever order they come in: 2 goes between 1 and 3.
        while (i < row.parts.size() && row.parts[i].number < found.number)
            ++i;
        row.parts.insert(i, found);
        if (i == 0) { // the row speaks for its first part
            row.match.volumeId = m.volumeId;
            row.match.written = m.written;
            row.match.number = m.number;
        }
    }
    return rows;
}
