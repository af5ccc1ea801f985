/*
 * Shared handling for picking controls: Select clamps and moves the one selected item and tells
 * the parent of a change, while PickerMessage turns clicks, double clicks and keys into Select
 * calls.
 */
#include "platform/core/PickerControl.h"

#include <algorithm>


namespace pel::dlg {

void Select(HWND h, PickerState& st, int index) {
    int count = st.Count();
    if (count == 0)
        return;
    // Example: index 9 of 5 items becomes 4. Reveal and a repaint happen even when the selection
    // is unchanged.
    index = std::max(0, std::min(index, count - 1));
    bool changed = index != st.selected;
    st.selected = index;
    st.Reveal(h);
    InvalidateRect(h, nullptr, TRUE);
    if (changed)
        NotifyParent(h, kPickerSelectionChanged);
}

void PaintPicker(HWND h, Surface& s, PickerState* st) { st->Paint(h, s); }

LRESULT PickerMessage(HWND h, PickerState* st, UINT m, WPARAM w, LPARAM l) {
    if (FocusShown(h, m, st->focused))
        return 0;
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A click on no item still takes the focus but keeps the selection.
        SetFocus(h);
        int i = st->ItemAt(h, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        if (i >= 0) {
            Select(h, *st, i);
            if (m == WM_LBUTTONDBLCLK)
                NotifyParent(h, kPickerChosen);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int to = -1;
        if (w == VK_HOME)
            Select(h, *st, 0);
        else if (w == VK_END)
            Select(h, *st, st->Count() - 1);
        else if (st->KeyTarget(h, w, to))
            Select(h, *st, to);
        return 0;
    }
    default:
        return st->Other(h, m, w, l);
    }
}

}  // namespace pel::dlg
