#include "PlanStamp.h"

#include "Elements.h"
#include "Settings.h"

namespace {

// A cheap, well-mixed 64-bit hash step (splitmix64's finaliser): the stamp
// runs over every element at each refresh.
quint64 mix(quint64 x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

TPlanStamp TPlanStamp::of(const TElements &list, const TSettings &settings)
{
    TPlanStamp s;
    for (const auto &element : list.Items)
        s.m_placement += mix(mix(mix(quintptr(element.get())) ^ quint64(element->Bytes))
                             ^ (quint64(quint32(element->DiskNo)) << 32 | quint32(element->ItemCount())));
    s.m_count = list.Count();
    s.m_capacity = list.DiskCapacity;
    s.m_medium = settings.Medium;
    // The layout counts only where it decided the disks' sizes.
    s.m_keepStructure = !settings.Medium.isEmpty() && settings.KeepStructure;
    return s;
}
