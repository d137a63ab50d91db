// The disk table: derived from the elements' disk numbers, never stored.
#include "Elements.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBucketCount = 4; // DiskNo 0, -1, -2, -3
// Disk numbers below this find their table entry in a plain array; larger
// ones, which only a hand-made list has, in a hash.
constexpr int kDirectNumbers = 4096;

} // namespace

void TElements::CalcDisks()
{
    Disks.assign(kBucketCount, TDisk());
    TotalBytes = 0;
    // Disk number -> table index; the table is walked only once.
    std::vector<int> indexOfSmall;
    QHash<int, int> indexOfLarge;
    for (const auto &owned : Items) {
        TElement *e = owned.get();
        TotalBytes += e->Bytes;
        int index = -1;
        if (e->DiskNo <= 0) {
            // Numbers below -3 are never produced; such an element is counted
            // in the total but listed in no bucket rather than out of range.
            if (e->DiskNo < -(kBucketCount - 1))
                continue;
            index = -e->DiskNo;
        } else {
            int *slot = nullptr;
            if (e->DiskNo < kDirectNumbers) {
                if (indexOfSmall.size() <= size_t(e->DiskNo))
                    indexOfSmall.resize(size_t(e->DiskNo) + 1, -1);
                slot = &indexOfSmall[size_t(e->DiskNo)];
            } else {
                auto found = indexOfLarge.find(e->DiskNo);
                if (found == indexOfLarge.end())
                    found = indexOfLarge.insert(e->DiskNo, -1);
                slot = &found.value();
            }
            if (*slot < 0) {
                *slot = int(Disks.size());
                Disks.emplace_back();
                Disks.back().Number = e->DiskNo;
            }
            index = *slot;
        }
        TDisk &disk = Disks[index];
        disk.Members.push_back(e);
        disk.UsedBytes += e->Bytes;
    }
    for (TDisk &disk : Disks) {
        disk.Fill = DiskCapacity == 0
            ? 0.0f
            : float(static_cast<long double>(disk.UsedBytes) / static_cast<long double>(DiskCapacity));
    }
    std::sort(Disks.begin() + kBucketCount, Disks.end(),
              [](const TDisk &a, const TDisk &b) { return a.Number < b.Number; });
    UsedDiskCount = int(Disks.size()) - kBucketCount;
}

TDisk *TElements::GetDisk(int i)
{
    return const_cast<TDisk *>(std::as_const(*this).GetDisk(i));
}

const TDisk *TElements::GetDisk(int i) const
{
    if (i < 0 || i >= UsedDiskCount || kBucketCount + i >= int(Disks.size()))
        return nullptr;
    return &Disks[kBucketCount + i];
}

TDisk *TElements::GetOversized()
{
    const int index = -DiskOversized;
    return index < int(Disks.size()) ? &Disks[index] : nullptr;
}

void TElements::ResetDisks(bool onlyChecked)
{
    Distributable = false;
    for (const auto &owned : Items) {
        TElement *e = owned.get();
        if (onlyChecked && !e->Checked)
            continue;
        if (e->Bytes > 0) {
            e->DiskNo = DiskNotPlaced;
            Distributable = true;
        } else {
            e->DiskNo = DiskEmpty;
        }
    }
}
