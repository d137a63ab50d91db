#include "DiskImageCheck.h"

#include "CapturedTrees.h"
#include "DiscImageFormat.h"
#include "DiscImageSize.h"
#include "DiscMedium.h"
#include "DiskLayout.h"
#include "Elements.h"
#include "FileNameCodec.h"

#include <QHash>

namespace {

// The disk's captured trees placed where the disk writer puts them: each
// item with a path takes the next entry of the disk's plan, and each item
// found at the last lookup the next top-level node of its element's tree.
std::vector<TDiscPlacement> placementsOf(const TDisk &disk, const DiskPlan &plan, CapturedTrees &contents)
{
    std::vector<TDiscPlacement> placements;
    qsizetype entry = 0;
    for (const TElement *e : disk.Members) {
        const DiscTree &tree = contents.treeOf(*e);
        std::vector<int> tops; // in the order of the items (the tree keeps the newest first)
        for (int t = tree.firstTop(); t >= 0; t = tree.node(t).NextSibling)
            tops.insert(tops.begin(), t);
        size_t top = 0;
        for (const TItem &item : e->Items) {
            if (item.Path.trimmed().isEmpty())
                continue;
            const QString discPath = entry < plan.entries.size() ? plan.entries[entry].discPath : QString();
            ++entry;
            if (item.Attributes == 0 || top >= tops.size())
                continue;
            placements.push_back({&tree, tops[top++], EncodeFileName(discPath)});
        }
    }
    return placements;
}

} // namespace

std::vector<TDiskImageSize> CheckDiskImages(const TElements &list, CapturedTrees &contents, qint64 mediumBytes,
                                            DiskPlacement layout)
{
    const QList<DiskPlan> plans = DiskLayout::plan(list, layout == DiskPlacement::KeepStructure
                                                             ? DiskLayout::Placement::KeepStructure
                                                             : DiskLayout::Placement::AtRoot);
    QHash<int, const DiskPlan *> planOf;
    for (const DiskPlan &plan : plans)
        planOf.insert(plan.number, &plan);
    std::vector<TDiskImageSize> result;
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        const TDisk &disk = list.Disks[size_t(4 + i)];
        TDiskImageSize d;
        d.Number = disk.Number;
        d.DataBytes = disk.UsedBytes;
        const DiskPlan *plan = planOf.value(disk.Number);
        const qint64 sectors = plan ? ExactImageSectors(placementsOf(disk, *plan, contents)) : -1;
        if (sectors >= 0) {
            d.ImageBytes = sectors * DiscSectorBytes;
            d.DiscBytes = (sectors + DiscImageFormat::mkisofsPadSectors) * DiscSectorBytes;
            d.FreeBytes = mediumBytes - d.DiscBytes;
            d.Fits = d.FreeBytes >= 0;
        }
        result.push_back(d);
    }
    return result;
}

const TDiskImageSize *TMediumReport::find(int diskNumber) const
{
    for (const TDiskImageSize &d : Disks)
        if (d.Number == diskNumber)
            return &d;
    return nullptr;
}
