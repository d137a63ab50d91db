/*
 * Applies the verdicts in place: they are grouped by element, each element drops or narrows its
 * items, and the list is packed at the end. A verdict's element and item are positions in the list
 * as it was before the call, so items are first marked and taken out later, and Pack comes after
 * the loop.
 */
#include "NewOnlyList.h"

#include "Elements.h"

#include <algorithm>

int NewOnlyList::apply(TElements &list, const std::vector<ItemVerdict> &verdicts)
{
    std::vector<std::vector<const ItemVerdict *>> byElement(size_t(list.Count()));
    for (const ItemVerdict &verdict : verdicts)
        if (verdict.element >= 0 && verdict.element < list.Count())
            byElement[size_t(verdict.element)].push_back(&verdict);
    int removed = 0;
    for (int e = 0; e < list.Count(); ++e) {
        TElement &element = *list.GetElement(e);
        bool changed = false;
        std::vector<bool> drop(element.Items.size(), false);
        for (const ItemVerdict *verdict : byElement[size_t(e)]) {
            if (verdict->item < 0 || verdict->item >= element.ItemCount())
                continue;
            TItem &item = element.Items[size_t(verdict->item)];
            switch (verdict->kind) {
            case ItemVerdict::Kind::Whole:
                break;
            case ItemVerdict::Kind::Nothing:
                drop[size_t(verdict->item)] = true;
                changed = true;
                break;
            case ItemVerdict::Kind::Some:
                item.Only = verdict->files;
                changed = true;
                break;
            }
        }
        // An element with only Whole verdicts, or none, is neither measured again nor counted.
        if (!changed)
            continue;
        if (std::find(drop.begin(), drop.end(), true) != drop.end()) {
            // Items 0, 1, 2 with 1 dropped leave 0 and 2, moved out in their old order before the
            // element is emptied.
            std::vector<TItem> kept;
            for (size_t i = 0; i < element.Items.size(); ++i)
                if (!drop[i])
                    kept.push_back(std::move(element.Items[i]));
            element.SetItemCount(0); // tells the list's path index; marks it Deleted
            element.Items = std::move(kept);
            // Takes back the mark SetItemCount(0) left when some items stay.
            element.Deleted = element.Items.empty();
        }
        if (element.Deleted)
            ++removed;
        else
            element.CalcSize(TFileLengths::FromLastLookup);
    }
    list.Pack();
    return removed;
}
