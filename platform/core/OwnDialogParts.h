// What the layer's own common dialogs share: the window that owns them, and
// adding the controls of a dialog laid out in pixels.
#pragma once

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

inline void AddItem(DialogSpec& spec, ItemKind kind, int id, RECT r, const char* text, const char* cls = "") {
    ItemSpec it;
    it.kind = kind;
    it.id = id;
    it.r = r;
    it.text = text;
    it.className = cls;
    spec.items.push_back(it);
}

}  // namespace pel::dlg
