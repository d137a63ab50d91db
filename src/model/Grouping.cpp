// Groups: elements with several paths that always share one disk.
#include "Elements.h"

#include <QStringList>

bool TElements::GroupSelected()
{
    if (GetSelectedCount() < 2)
        return false;
    QStringList paths;
    for (const auto &e : Items) {
        if (e->IsSelected)
            for (const TItem &item : e->Items)
                paths << item.Path;
    }
    DeleteSelected();
    // Built afresh from its paths, each whole (a name may hold ";"): check
    // marks, disks and sizes of the merged elements are not carried over.
    SetCount(Count() + 1);
    Items.back()->SetWholePaths(paths);
    SortMode = smNone;
    Stale = true;
    Current = Count() - 1;
    return true;
}

bool TElements::UngroupSelected()
{
    bool changed = false;
    TElement *current = GetCurrent();
    if (GetSelectedCount() == 0 && current && current->ItemCount() > 1) {
        SplitGroup(Current);
        changed = true;
    } else {
        // The pieces go to the end; they are not visited again.
        const int last = Count() - 1;
        for (int i = 0; i <= last; ++i) {
            TElement *e = Items[i].get();
            if (e->IsSelected && e->ItemCount() > 1) {
                SplitGroup(i);
                changed = true;
            }
        }
    }
    if (changed) {
        Pack();
        SortMode = smNone;
        Stale = true;
    }
    return changed;
}

void TElements::SplitGroup(int i)
{
    TElement *group = GetElement(i);
    if (!group)
        return;
    group->Deleted = true;
    QStringList paths;
    for (const TItem &item : group->Items)
        paths.append(item.Path);
    for (const QString &path : paths) {
        SetCount(Count() + 1);
        Items.back()->SetPath(path); // one path each, whatever its name holds
    }
}
