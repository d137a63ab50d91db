// TElements: the cursor (Current), the selection and the check marks, driven
// by the table's mouse and keyboard events with the modifier state passed in.
#include "Elements.h"

namespace {
bool inRange(int i, int count)
{
    return i >= 0 && i < count;
}

// One row down (+1) or up (-1); with Shift the row left behind flips its selection.
void moveBy(TElements &list, int delta, bool shift)
{
    // An empty list must leave here, since the reset below would make Current 0 with no row behind
    // it.
    if (list.Items.empty())
        return;
    if (!inRange(list.Current, list.Count()))
        list.Current = 0;
    // The flip comes before the bounds test, so Shift at the first or last row still toggles that
    // row although the cursor stays put.
    if (shift) {
        TElement &row = *list.Items[size_t(list.Current)];
        row.IsSelected = !row.IsSelected;
    }
    if (inRange(list.Current + delta, list.Count()))
        list.Current += delta;
    // The anchor follows even with Shift held, so a later Shift+click ranges from where the keys
    // left the cursor.
    list.Anchor = list.Current;
}

} // namespace

void TElements::SetCurrent(int i)
{
    if (inRange(i, Count()))
        Current = i;
}

void TElements::ClickSelect(int i, bool ctrl, bool shift)
{
    if (!inRange(i, Count()))
        return;
    // Current starts at -1, and the Ctrl branch indexes Items with it, so it has to be valid
    // first.
    if (!inRange(Current, Count()))
        Current = i;
    if (ctrl && !shift) {
        TElement &row = *Items[size_t(i)];
        row.IsSelected = !row.IsSelected;
        Anchor = i;
        // Ctrl+click on the cursor row records whether that row stays selected. With the flag
        // true, Current 2 and a Ctrl+click that selects row 5, row 2 is selected as well.
        if (i == Current)
            CtrlKeepsCurrent = row.IsSelected;
        else if (CtrlKeepsCurrent && row.IsSelected)
            Items[size_t(Current)]->IsSelected = true;
    } else if (shift) {
        if (!ctrl)
            SelectNone();
        if (!inRange(Anchor, Count()))
            Anchor = i;
        // Anchor is not moved: from anchor 3, Shift+click on 6 selects 3 to 6, then on 1 selects 1
        // to 3.
        for (int k = qMin(Anchor, i); k <= qMax(Anchor, i); ++k)
            Items[size_t(k)]->IsSelected = true;
    } else {
        SelectNone();
        Anchor = i;
    }
    Current = i;
}

void TElements::MoveNext(bool shift)
{
    moveBy(*this, 1, shift);
}

void TElements::MovePrior(bool shift)
{
    moveBy(*this, -1, shift);
}

void TElements::MoveFirst(bool shift)
{
    if (Items.empty())
        return;
    if (!inRange(Current, Count()))
        Current = Count() - 1;
    if (shift) {
        // Read once before the loop, which overwrites the cursor row too; the whole range gets one
        // state instead of flipping row by row.
        const bool value = !Items[size_t(Current)]->IsSelected;
        for (int k = 0; k <= Current; ++k)
            Items[size_t(k)]->IsSelected = value;
    }
    Current = 0;
    Anchor = 0;
}

void TElements::MoveLast(bool shift)
{
    if (Items.empty())
        return;
    // Without a valid cursor the range starts at row 0, so Shift covers the entire list.
    if (!inRange(Current, Count()))
        Current = 0;
    if (shift) {
        const bool value = !Items[size_t(Current)]->IsSelected;
        for (int k = Current; k < Count(); ++k)
            Items[size_t(k)]->IsSelected = value;
    }
    Current = Count() - 1;
    Anchor = Count() - 1;
}

void TElements::SelectNone()
{
    for (const auto &element : Items)
        element->IsSelected = false;
}

void TElements::SelectAll()
{
    for (const auto &element : Items)
        element->IsSelected = true;
}

void TElements::InvertSelection()
{
    for (const auto &element : Items)
        element->IsSelected = !element->IsSelected;
}

void TElements::ToggleCheck(int i, bool applyToSelection)
{
    if (!inRange(i, Count()))
        return;
    TElement &target = *Items[size_t(i)];
    target.Checked = !target.Checked;
    // Selected rows copy the new state of the toggled row, so mixed check marks become uniform;
    // toggling an unselected row changes it alone.
    if (applyToSelection && target.IsSelected)
        for (const auto &element : Items)
            if (element->IsSelected)
                element->Checked = target.Checked;
}

bool TElements::SetChecked(bool value, bool onlySelected)
{
    bool changed = false;
    for (const auto &element : Items) {
        // Rows already holding the value are skipped, so the result is true only when a check mark
        // really changed.
        if ((element->IsSelected || !onlySelected) && element->Checked != value) {
            element->Checked = value;
            changed = true;
        }
    }
    return changed;
}
