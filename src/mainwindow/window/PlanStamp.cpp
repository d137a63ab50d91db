#include "PlanStamp.h"

#include "Elements.h"
#include "Settings.h"

#include <QHashFunctions>

TPlanStamp TPlanStamp::of(const TElements &list, const TSettings &settings)
{
    TPlanStamp s;
    for (const auto &element : list.Items)
        s.m_placement += qHashMulti(0, quintptr(element.get()), element->DiskNo, element->Bytes, element->ItemCount());
    s.m_count = list.Count();
    s.m_capacity = list.DiskCapacity;
    s.m_medium = settings.Medium;
    // The layout counts only where it decided the disks' sizes.
    s.m_keepStructure = !settings.Medium.isEmpty() && settings.KeepStructure;
    return s;
}
