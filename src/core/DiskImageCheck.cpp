/*
 * Works out for each used disk how large its image will be and whether it fits the medium, from
 * the disc trees of its members.
 */
#include "DiskImageCheck.h"

#include "DiscContents.h"
#include "DiscImageSize.h"
#include "DiscMedium.h"
#include "Elements.h"
#include "DiscImageFormat.h"

std::vector<TDiskImageSize> CheckDiskImages(const TElements &list, DiscContents &contents, qint64 mediumBytes)
{
    std::vector<TDiskImageSize> result;
    for (int i = 0; i < list.UsedDiskCount; ++i) {
        // The used disks start at index 4, so a count of 2 reads entries 4 and 5.
        const TDisk &disk = list.Disks[size_t(4 + i)];
        std::vector<const DiscTree *> trees;
        trees.reserve(disk.Members.size());
        for (const TElement *e : disk.Members)
            trees.push_back(&contents.treeOf(*e));
        TDiskImageSize d;
        d.Number = disk.Number;
        d.DataBytes = disk.UsedBytes;
        const qint64 sectors = ExactImageSectors(trees);
        // A negative count leaves the sizes and Fits at their defaults, but the disk still gets
        // its place in the result.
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
