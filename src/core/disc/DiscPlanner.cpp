#include "DiscPlanner.h"

#include "CostSwap.h"
#include "CapturedTrees.h"
#include "DiscImageFormat.h"
#include "DiscImageSize.h"
#include "DiscMedium.h"
#include "DiskLayout.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileSplit.h"

#include <QFile>

#include <limits>
#include <vector>

namespace {

QList<QByteArray> elementAncestors(const TElement &e, const QString &base)
{
    QList<QByteArray> names;
    for (const TItem &item : e.Items)
        if (item.Attributes != 0)
            for (const QString &folder : DiskLayout::foldersBelow(base, item.Path))
                names << QFile::encodeName(folder);
    return names;
}

// The deepest folder that holds every path of every element of list.
QString commonBaseFolder(const TElements &list)
{
    QStringList paths;
    for (const auto &e : list.Items)
        for (const TItem &item : e->Items)
            if (item.Attributes != 0)
                paths << item.Path;
    return DiskLayout::commonFolder(paths);
}

bool holdsFolder(const TElement &e)
{
    for (const TItem &item : e.Items)
        if (item.Attributes & faDirectory)
            return true;
    return false;
}

} // namespace

qint64 TPlanTarget::capacity() const
{
    return (Medium ? Medium->bytes() : DiskBytes) - ReserveBytes;
}

bool PlanDisks(TElements &list, const TPlanTarget &target, TCollateMethod method, int maxDisks,
               CapturedTrees &contents, const CollateProgress &progress)
{
    JoinSplitFiles(list);
    if (!target.Medium) {
        // The reserve is collated as a smaller disk; the table then shows
        // the disks at their size.
        list.DiskCapacity = target.capacity();
        if (target.Split)
            SplitLargeFiles(list, {target.capacity(), {}, false, target.SplitAt, {}});
        const bool finished = (list.*method)(maxDisks, progress);
        list.DiskCapacity = target.DiskBytes;
        return finished;
    }
    // Folders are walked now and kept for the check of the planned disks;
    // an element of files alone is costed from its names and measured sizes
    // and captured again only when its disk is checked (nothing is looked up).
    const QString base = target.Layout == DiskPlacement::KeepStructure ? commonBaseFolder(list) : QString();
    const qint64 costCapacity = target.Medium->bytes() - DiskFixedBytes() - target.ReserveBytes;
    if (target.Split) {
        const auto fileCost = [&base](const TElement &e) {
            return FilesElementCost(e, base.isEmpty() ? QList<QByteArray>() : elementAncestors(e, base));
        };
        const qint64 room = target.capacity();
        const auto roomLeftAlone = [&base, room](const TElement &part) {
            const TItem &item = part.Items.front();
            QByteArray discPath;
            if (!base.isEmpty())
                for (const QString &folder : DiskLayout::foldersBelow(base, item.Path))
                    discPath += QFile::encodeName(folder) + '/';
            discPath += QFile::encodeName(item.Name().toString());
            DiscTree tree;
            const int node = tree.add(-1, QFile::encodeName(item.Name().toString()), part.Bytes, false);
            const qint64 sectors = ExactImageSectors(std::vector<TDiscPlacement>{{&tree, node, discPath}});
            if (sectors < 0)
                return std::numeric_limits<qint64>::min();
            return room - (sectors + DiscImageFormat::mkisofsPadSectors) * DiscSectorBytes;
        };
        SplitLargeFiles(list, {costCapacity, fileCost, true, target.SplitAt, roomLeftAlone});
    }
    contents.clear();
    std::vector<const TElement *> withFolders;
    for (const auto &e : list.Items)
        if (e->Bytes > 0 && holdsFolder(*e))
            withFolders.push_back(e.get());
    contents.capture(withFolders);
    // The disk table is rebuilt in data bytes against the medium's size.
    list.DiskCapacity = target.Medium->bytes();
    CostSwap swap(list, costCapacity);
    for (const auto &owned : list.Items) {
        TElement &e = *owned;
        if (e.Bytes <= 0)
            continue;
        const QList<QByteArray> ancestors = base.isEmpty() ? QList<QByteArray>() : elementAncestors(e, base);
        qint64 cost = holdsFolder(e) ? ElementCost(contents.treeOf(e), ancestors) : FilesElementCost(e, ancestors);
        // A part cut to fill a disk was laid out exactly on a disk of its
        // own; its bound may exceed the room, which it takes whole.
        if (e.Part.isPart() && cost > costCapacity)
            cost = costCapacity;
        swap.setCost(e, cost);
    }
    return (list.*method)(maxDisks, progress);
}
