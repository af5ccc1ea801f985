// What the layer's own common dialogs share: the window that owns them,
// adding the controls of a dialog laid out in pixels, the handling of OK and
// Cancel, and making and running the dialog with its data.
#pragma once

#include <optional>

#include "platform/core/DialogManager.h"
#include "platform/core/DialogTemplates.h"
#include "win/user.h"

namespace pel::dlg {

// The top-level window above the caller's owner, or null when there is none
// or it is gone.
inline HWND OwnerTopWindow(HWND owner) {
    HWND top = owner;
    while (top && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    if (top && !IsWindow(top))
        top = nullptr;
    return top;
}

inline void AddItem(DialogSpec& spec, ItemKind kind, int id, RECT r, const char* text, const char* cls = "",
                    DWORD style = 0) {
    ItemSpec it;
    it.kind = kind;
    it.id = id;
    it.r = r;
    it.text = text;
    it.className = cls;
    it.style = style;
    spec.items.push_back(it);
}

// The dialog procedure of an own dialog whose data, kept in GWL_USERDATA, is
// Data: OK goes to Accept, Cancel ends the dialog, every other command goes
// to Command with the control's id and the notification code.
template <class Data, void (*Accept)(HWND, Data&), INT_PTR (*Command)(HWND, Data&, int, WORD)>
INT_PTR OwnDialogProc(HWND h, UINT m, WPARAM w, LPARAM) {
    Data* d = reinterpret_cast<Data*>(GetWindowLongPtrA(h, GWL_USERDATA));
    if (!d || m != WM_COMMAND)
        return FALSE;
    int id = LOWORD(w);
    switch (id) {
    case IDOK:
        Accept(h, *d);
        return TRUE;
    case IDCANCEL:
        EndDialog(h, IDCANCEL);
        return TRUE;
    default:
        return Command(h, *d, id, HIWORD(w));
    }
}

// Makes an own dialog from its spec above the caller's owner and keeps its
// data with it; `fill` fills the controls and answers the one that has the
// focus; then the dialog runs under its procedure until it ends. Its result
// (IDCANCEL when nobody answers), or nothing when it could not be made.
template <class Data, class Fill>
std::optional<INT_PTR> RunOwnDialog(const DialogSpec& spec, HWND owner, Data& data, DLGPROC proc, Fill fill) {
    HWND top = OwnerTopWindow(owner);
    HWND h = CreateDialogFromSpec(spec, top, nullptr, 0);
    if (!h)
        return std::nullopt;
    SetWindowLongPtrA(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&data));
    HWND focus = fill(h);
    SetDialogProc(h, proc);
    SetDialogFocus(h, focus);
    return RunModal(h, top, nullptr, 0, true, IDCANCEL);
}

}  // namespace pel::dlg
