#include "DiskLayout.h"

#include "DiscIndex.h"

#include "Elements.h"
#include "FileAttributes.h"

#include <QDir>
#include <QHash>

namespace {

constexpr int kFirstRealDisk = 4; // the table's four buckets come first

// The path without "." and ".." parts and without trailing separators.
QString cleanPath(const QString &path)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

QString parentOf(const QString &cleanPath)
{
    const qsizetype slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return cleanPath.left(slash);
}

// The item's path below base (both clean); the path without its root when
// base is empty or the root.
QString relativeTo(const QString &path, const QString &base)
{
    QString rel;
    if (base.isEmpty() || base == QLatin1String("/"))
        rel = path;
    else
        rel = path.mid(base.size());
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    rel.remove(QLatin1Char(':')); // a drive's colon never names a folder on a disc
    return rel;
}

// The parts of the item's clean path below base: its folders, then its own name.
QStringList componentsBelow(const QString &path, const QString &base)
{
    return relativeTo(path, base).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The first of name, "stem (n).ext" (n from next on) not in taken; next
// becomes the number after the one given.
QString distinctFrom(const QString &name, bool isFolder, const QSet<QString> &taken, int &next)
{
    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!isFolder && dot > 0) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    for (;; ++next) {
        const QString candidate = stem + QStringLiteral(" (") + QString::number(next) + QLatin1Char(')') + extension;
        if (!taken.contains(DiskLayout::foldName(candidate))) {
            ++next;
            return candidate;
        }
    }
}

// The folders of one disk: for each folder (by case-folded disc path) its
// spelling on the disk and the case-folded names already in it.
class DiskFolders {
public:
    // The root keeps the name of the folder of the indexes (DiscIndex.h)
    // free: an element of that name gets " (2)".
    DiskFolders() { m_names[QString()].insert(DiskLayout::foldName(DiscIndex::folderName())); }

    // The disc path of the folder rel's parent components name, made on the
    // way; "" is the root.
    QString makeParents(const QStringList &components)
    {
        QString parent;
        for (qsizetype i = 0; i + 1 < components.size(); ++i) {
            const QString wanted = parent.isEmpty() ? components[i] : parent + QLatin1Char('/') + components[i];
            const QString key = DiskLayout::foldName(wanted);
            auto found = m_spelling.constFind(key);
            if (found != m_spelling.constEnd()) {
                parent = found.value();
                continue;
            }
            m_names[DiskLayout::foldName(parent)].insert(DiskLayout::foldName(components[i]));
            m_spelling.insert(key, wanted);
            parent = wanted;
        }
        return parent;
    }

    QString place(const QString &parent, const QString &name, bool isFolder)
    {
        const QString folder = DiskLayout::foldName(parent);
        QSet<QString> &taken = m_names[folder];
        QString unique = name;
        QString folded = DiskLayout::foldName(name);
        if (taken.contains(folded)) {
            // Names are only ever added to a folder: the numbers given out
            // for this name before are still taken, so the search goes on
            // after them (a name met a thousand times is not tried a
            // thousand times over).
            int &next = m_nextNumber[folder + QChar(0) + QChar(isFolder ? u'd' : u'f') + folded];
            next = qMax(next, 2);
            unique = distinctFrom(name, isFolder, taken, next);
            folded = DiskLayout::foldName(unique);
        }
        taken.insert(folded);
        return parent.isEmpty() ? unique : parent + QLatin1Char('/') + unique;
    }

private:
    QHash<QString, QString> m_spelling;
    QHash<QString, QSet<QString>> m_names;
    // For a clashing name in a folder: the number its next clash tries first.
    QHash<QString, int> m_nextNumber;
};

} // namespace

QString DiskLayout::foldName(const QString &name)
{
    return name.toCaseFolded();
}

QString DiskLayout::distinctName(const QString &name, bool isFolder, const QSet<QString> &taken)
{
    if (!taken.contains(foldName(name)))
        return name;
    int next = 2;
    return distinctFrom(name, isFolder, taken, next);
}

QString DiskLayout::numberText(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString DiskLayout::commonFolder(const QStringList &paths)
{
    QStringList common;
    bool first = true;
    bool absolute = false;
    for (const QString &path : paths) {
        const QString parent = parentOf(cleanPath(path));
        const QStringList parts = parent.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (first) {
            common = parts;
            absolute = parent.startsWith(QLatin1Char('/'));
            first = false;
            continue;
        }
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common[same] == parts[same])
            ++same;
        common.resize(same);
    }
    if (first)
        return QString();
    const QString joined = common.join(QLatin1Char('/'));
    return absolute ? QLatin1Char('/') + joined : joined;
}

QStringList DiskLayout::foldersBelow(const QString &base, const QString &path)
{
    const QString clean = cleanPath(path);
    const QString root = cleanPath(base);
    if (root.isEmpty() || !(root == QLatin1String("/") || clean.startsWith(root + QLatin1Char('/'))))
        return {};
    QStringList components = componentsBelow(clean, root);
    if (!components.isEmpty())
        components.removeLast();
    return components;
}

QList<DiskPlan> DiskLayout::plan(const TElements &elements, Placement placement, const PlannedFolders *planned)
{
    QString base;
    if (placement == Placement::KeepStructure) {
        QStringList all;
        for (size_t d = kFirstRealDisk; d < elements.Disks.size(); ++d)
            for (const TElement *element : elements.Disks[d].Members)
                for (const TItem &item : element->Items)
                    if (!item.Path.trimmed().isEmpty())
                        all.append(item.Path);
        base = commonFolder(all);
    }

    QList<DiskPlan> plans;
    for (size_t d = kFirstRealDisk; d < elements.Disks.size(); ++d) {
        const TDisk &disk = elements.Disks[d];
        DiskPlan plan;
        plan.number = disk.Number;
        struct Pending {
            const TElement *element;
            const TItem *item;
            QStringList components;
        };
        QList<Pending> pending;
        for (const TElement *element : disk.Members) {
            for (const TItem &item : element->Items) {
                const QString path = cleanPath(item.Path);
                if (item.Path.trimmed().isEmpty())
                    continue;
                QStringList components;
                if (placement == Placement::KeepStructure)
                    components = componentsBelow(path, base);
                if (components.isEmpty())
                    components = QStringList{item.Name().isEmpty() ? path : item.Name().toString()};
                else if (element->Part.isPart())
                    components.last() = item.Name().toString(); // NAME.001 where the file would be
                pending.append({element, &item, components});
            }
        }
        // Folders made for the kept structure take their names before any
        // item, so that an item never takes a name a folder of the tree needs.
        DiskFolders folders;
        QStringList parents;
        for (const Pending &p : pending)
            parents.append(folders.makeParents(p.components));
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const TItem &item = *pending[i].item;
            const bool isFolder = (item.Attributes & faDirectory) != 0;
            DiskEntry entry;
            entry.sourcePath = item.Path;
            entry.discPath = folders.place(parents[i], pending[i].components.last(), isFolder);
            entry.measuredBytes = item.Bytes;
            if (isFolder)
                entry.only = item.Only;
            if (isFolder && planned)
                entry.planned = planned->find(item.Path);
            plan.measuredBytes += qMax<qint64>(item.Bytes, 0);
            const TFilePart &part = pending[i].element->Part;
            if (part.isPart()) {
                entry.measuredBytes = part.WholeBytes;
                entry.partNumber = part.Number;
                entry.partOf = part.Of;
                entry.partOffset = part.Offset;
                entry.partBytes = item.Bytes;
                entry.wholeName = part.WholeName;
            }
            plan.entries.append(entry);
        }
        plans.append(plan);
    }
    return plans;
}
