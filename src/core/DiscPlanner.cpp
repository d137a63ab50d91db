/*
 * Runs a collating method on a list, either directly on data bytes or, when the target names a
 * medium, on what each element costs on the disc. For a medium the trees are captured first, costs
 * are worked out from them, and CostSwap lends those costs to the list for the length of the run.
 * Afterwards the list is back in data bytes, with its disk table rebuilt. The folder helpers
 * supply the parent folders that count towards a cost when the structure is kept.
 */
#include "DiscPlanner.h"

#include "DiscContents.h"
#include "DiscMedium.h"
#include "Elements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Puts the list back in data bytes whatever way the run ends.
class CostSwap {
public:
    CostSwap(TElements &list, const std::vector<qint64> &costs, qint64 capacity)
        : m_list(list), m_capacity(list.DiskCapacity)
    {
        m_bytes.reserve(list.Items.size());
        for (size_t i = 0; i < list.Items.size(); ++i) {
            TElement &e = *list.Items[i];
            m_bytes.emplace_back(&e, e.Bytes);
            // Costs are matched by position, so this must happen before the run reorders the list.
            if (e.Bytes > 0)
                e.Bytes = costs[i];
        }
        list.DiskCapacity = capacity;
    }
    ~CostSwap()
    {
        for (const auto &[e, bytes] : m_bytes)
            e->Bytes = bytes;
        m_list.DiskCapacity = m_capacity;
        // Needs the bytes and the capacity put back first, since the table is rebuilt from them.
        m_list.CalcDisks();
    }
    CostSwap(const CostSwap &) = delete;
    CostSwap &operator=(const CostSwap &) = delete;

private:
    TElements &m_list;
    qint64 m_capacity;
    std::vector<std::pair<TElement *, qint64>> m_bytes; // by element: the run reorders the list
};

// Gathers the folders between base and each item; items whose Attributes are 0 are passed over, as
// in CommonBaseFolder.
QList<QByteArray> elementAncestors(const TElement &e, const QString &base)
{
    QList<QByteArray> names;
    for (const TItem &item : e.Items)
        if (item.Attributes != 0)
            names += FoldersBelow(base, item.Path);
    return names;
}

} // namespace

qint64 TPlanTarget::capacity() const
{
    return Medium ? Medium->bytes() : DiskBytes;
}

void PlanDisks(TElements &list, const TPlanTarget &target, TCollateMethod method, int maxDisks,
               DiscContents &contents)
{
    if (!target.Medium) {
        list.DiskCapacity = target.DiskBytes;
        (list.*method)(maxDisks);
        return;
    }
    // Reads the trees anew so that costs do not rest on an earlier capture; treeOf below adds any
    // that captureAll left out.
    contents.captureAll(list);
    const QString base = target.Layout == TDiscLayout::KeepStructure ? CommonBaseFolder(list) : QString();
    std::vector<qint64> costs(list.Items.size(), 0);
    for (size_t i = 0; i < list.Items.size(); ++i) {
        const TElement &e = *list.Items[i];
        if (e.Bytes <= 0)
            continue;
        const DiscTree &tree = contents.treeOf(e);
        costs[i] = ElementCost(tree, base.isEmpty() ? QList<QByteArray>() : elementAncestors(e, base));
    }
    // The disk table is rebuilt in data bytes against the medium's size.
    list.DiskCapacity = target.Medium->bytes();
    // Must follow the assignment above: the swap remembers the capacity it finds and restores it
    // on return. The run itself gets less room, as the disc's fixed part is taken off.
    CostSwap swap(list, costs, list.DiskCapacity - DiskFixedBytes());
    (list.*method)(maxDisks);
}

QList<QByteArray> FoldersBelow(const QString &base, const QString &path)
{
    QList<QByteArray> names;
    const QString folder = QFileInfo(QDir::cleanPath(path)).path();
    QString root = QDir::cleanPath(base);
    // The closing slash keeps "/home/u" from matching "/home/user2". With base "/home/u", the path
    // "/home/u/a/b/f.txt" gives "a" and "b".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // An empty base would have become "/" above and matched every absolute path. An item directly
    // in base also ends here, with no names.
    if (base.isEmpty() || !folder.startsWith(root))
        return names;
    for (const QString &part : folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        names << QFile::encodeName(part);
    return names;
}

QString CommonBaseFolder(const TElements &list)
{
    QStringList common;
    bool first = true;
    for (const auto &e : list.Items)
        for (const TItem &item : e->Items) {
            if (item.Attributes == 0)
                continue;
            const QStringList parts = QFileInfo(QDir::cleanPath(item.Path)).path().split(QLatin1Char('/'));
            if (first) {
                common = parts;
                first = false;
                continue;
            }
            qsizetype n = 0;
            // Cuts common back to the leading parts shared with this item: "/home/u/x" and
            // "/home/u/y" leave "/home/u".
            while (n < common.size() && n < parts.size() && common[n] == parts[n])
                ++n;
            common.resize(n);
        }
    if (first)
        return {};
    const QString joined = common.join(QLatin1Char('/'));
    // Absolute paths that share only the root leave one empty part, which joins to an empty string
    // and stands for "/".
    return joined.isEmpty() ? QStringLiteral("/") : joined;
}
