// The dialog manager: dialog windows from templates, the modal loop,
// EndDialog, keyboard navigation (IsDialogMessageA) and dialog units.
#include "platform/core/DialogManager.h"

#include <ctype.h>
#include <strings.h>

#include <algorithm>
#include <unordered_map>

#include "platform/core/ControlPaint.h"
#include "platform/core/Controls.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/UserExtras.h"
#include "win/errors.h"

namespace pel::dlg {
namespace {

// Per-dialog state kept outside the window. proc is the caller's procedure. ended and result are
// set by EndDialog and read by the modal loop. lastFocus is the control handed the focus whenever
// the dialog window itself gets it.
struct DialogData {
    DLGPROC proc = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    HWND lastFocus = nullptr;
};

// Entries are added by CreateDialogFromSpec and RunModalLoop and erased on WM_NCDESTROY. Data
// answers null for a window without an entry, and that null is how the modal loop learns the
// dialog is gone.
std::unordered_map<HWND, DialogData> dialogs;

DialogData* Data(HWND h) {
    auto it = dialogs.find(h);
    return it == dialogs.end() ? nullptr : &it->second;
}

// A control takes part in Tab order only while it has WS_TABSTOP and is also visible and enabled.
// A hidden or disabled stop is skipped.
bool IsTabStop(HWND c) {
    return (GetWindowLongPtrA(c, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c);
}

bool IsDescendant(HWND dialog, HWND h) {
    // The walk climbs only while the current window is WS_CHILD, so it stops at the first
    // top-level window. An owned popup therefore never counts as inside the dialog, and the dialog
    // itself does count.
    for (HWND p = h; p; p = (GetWindowLongPtrA(p, GWL_STYLE) & WS_CHILD) ? GetParent(p) : nullptr)
        if (p == dialog)
            return true;
    return false;
}

// The controls of a dialog in creation order, which is the tab order.
std::vector<HWND> Controls(HWND dialog) {
    // Only direct children are listed. Controls inside a child window are not reached.
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

bool IsButton(HWND h) {
    char cls[16];
    // The comparison ignores case, so a class registered as "button" also matches.
    return GetClassNameA(h, cls, sizeof cls) > 0 && strcasecmp(cls, "BUTTON") == 0;
}

HWND FirstTabStop(HWND dialog) {
    for (HWND c : Controls(dialog))
        if (IsTabStop(c))
            return c;
    return nullptr;
}

HWND DefaultButton(HWND dialog) {
    for (HWND c : Controls(dialog))
        if ((GetWindowLongPtrA(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsButton(c))
            return c;
    return nullptr;
}

LRESULT DialogWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The dialog procedure sees each message first. A nonzero answer to anything but WM_INITDIALOG
    // is returned as it stands and the handling below is skipped. The answer to WM_INITDIALOG is
    // always returned, zero included. A zero answer to any other message falls through to the
    // handling below.
    if (DialogData* d = Data(h); d && d->proc) {
        INT_PTR r = d->proc(h, m, w, l);
        if (r && m != WM_INITDIALOG)
            return r;
        if (m == WM_INITDIALOG)
            return r;
    }
    switch (m) {
    case WM_CLOSE: {
        // The close box answers like Cancel.
        HWND cancel = GetDlgItem(h, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT c;
        GetClientRect(h, &c);
        // The whole client area is filled with the fixed grey, and 1 is answered to report the
        // background as erased.
        ctl::Fill(*WindowSurface(h), c, RGB(212, 208, 200));
        return 1;
    }
    case WM_SETFOCUS:
        if (DialogData* d = Data(h)) {
            // The dialog hands its focus on: to the remembered control while that window still
            // exists, else to the first tab stop. With no tab stop, the dialog keeps the focus.
            HWND to = IsWindow(d->lastFocus) ? d->lastFocus : FirstTabStop(h);
            if (to)
                SetFocus(to);
        }
        return 0;
    case WM_NCDESTROY:
        // Once the entry is gone, Data answers null for this handle. The modal loop then stops,
        // and a later EndDialog answers FALSE.
        dialogs.erase(h);
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

void EnsureDialogClass() {
    static bool done = false;
    if (done)
        return;
    // done is set before registering, so a failed registration is not tried again.
    done = true;
    EnsureControlClasses();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DialogWndProc;
    wc.cbWndExtra = 4 * 3;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32770";
    RegisterClassExA(&wc);
}

RECT ToPixels(const RECT& r, bool pixels) {
    // Dialog units: x counts quarters of the average character width and y eighths of the line
    // height. With base units 7 by 16, x 40 becomes MulDiv(40,7,4) = 70 pixels, and y 20 becomes
    // MulDiv(20,16,8) = 40.
    if (pixels)
        return r;
    SIZE b = DialogBaseUnits();
    return RECT{MulDiv(r.left, b.cx, 4), MulDiv(r.top, b.cy, 8), MulDiv(r.right, b.cx, 4), MulDiv(r.bottom, b.cy, 8)};
}

// Whether the focus in the dialog leaves typed characters alone (a button,
// or nothing of the dialog's).
bool TakesNoText(HWND dialog, HWND focus) {
    // A focus outside the dialog, on the dialog itself, or on any BUTTON-class control counts as
    // taking no text. An edit or custom control keeps its typed letters, so they are not taken as
    // access keys there.
    return !focus || focus == dialog || !IsDescendant(dialog, focus) || IsButton(focus);
}

// The enabled button of the dialog whose label marks that character as its
// access key, or null.
HWND AccessKeyButton(HWND dialog, int ch) {
    // Only characters above space and up to 0xFF are tried. tolower on both sides makes the match
    // ignore case, so typing 's' presses a button labelled "&Save".
    if (ch <= ' ' || ch > 0xFF)
        return nullptr;
    const int wanted = tolower(ch);
    for (HWND c : Controls(dialog)) {
        // Hidden and disabled buttons are skipped. Group boxes are also skipped, although they are
        // BUTTON-class.
        if (!IsButton(c) || !IsWindowVisible(c) || !IsWindowEnabled(c) ||
            (GetWindowLongPtrA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            continue;
        const ButtonLabel label = ParseButtonLabel(WindowText(c));
        // The shown character is cast to unsigned char before tolower because a byte above 0x7F
        // would otherwise be negative, outside what tolower takes.
        if (label.key >= 0 && tolower(static_cast<unsigned char>(label.shown[static_cast<size_t>(label.key)])) == wanted)
            return c;
    }
    return nullptr;
}

// After a modal loop: the window that had the keyboard before gets it back
// when it can still take it; else the owner takes it.
void GiveKeyboardBack(HWND focusBefore, HWND owner) {
    HWND top = focusBefore;
    // The old focus's top-level window is found the same way IsDescendant climbs: up the parent
    // chain while the window is WS_CHILD.
    while (top && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    // The old focus comes back only if it still exists, is visible and enabled, and its top-level
    // window is enabled again. Otherwise the owner is only brought to the front.
    if (IsWindow(focusBefore) && IsWindowVisible(focusBefore) && IsWindowEnabled(focusBefore) && top &&
        IsWindowEnabled(top)) {
        SetForegroundWindow(top);
        SetFocus(focusBefore);
    } else if (owner && IsWindow(owner)) {
        SetForegroundWindow(owner);
    }
}

}  // namespace

HWND CreateDialogFromSpec(const DialogSpec& spec, HWND owner, DLGPROC proc, LPARAM param) {
    EnsureDialogClass();
    // The frame style is fixed; nothing in the template changes it.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT client = ToPixels(spec.r, spec.pixels);
    // Only the size of the template rectangle is used; its left and top values are not used for
    // the placement.
    int cw = client.right - client.left, ch = client.bottom - client.top;
    // Centred over the owner (or the desktop), kept on the desktop.
    HWND over = owner && IsWindow(owner) ? owner : GetDesktopWindow();
    RECT o, d;
    GetWindowRect(over, &o);
    GetWindowRect(GetDesktopWindow(), &d);
    // The client area is centred, and the frame is added around it afterwards. For example, an
    // owner spanning x 100 to 900 and a client 400 wide give left = 100 + (800 − 400) / 2 = 300.
    RECT wr{o.left + (o.right - o.left - cw) / 2, o.top + (o.bottom - o.top - ch) / 2, 0, 0};
    wr.right = wr.left + cw;
    wr.bottom = wr.top + ch;
    AdjustWindowRectEx(&wr, style, FALSE, 0);
    // If the framed window sticks out of the desktop, it is shifted back by the overshoot. For
    // example, left −20 gives dx 20. The left edge is checked first, so a window wider than the
    // desktop keeps its left edge on it.
    int dx = wr.left < d.left ? d.left - wr.left : (wr.right > d.right ? d.right - wr.right : 0);
    int dy = wr.top < d.top ? d.top - wr.top : (wr.bottom > d.bottom ? d.bottom - wr.bottom : 0);
    wr = RECT{wr.left + dx, wr.top + dy, wr.right + dx, wr.bottom + dy};
    // Without WS_VISIBLE the dialog stays hidden until RunModalLoop shows it.
    HWND h = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", spec.caption.c_str(), style, wr.left, wr.top,
                             wr.right - wr.left, wr.bottom - wr.top, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!h)
        return nullptr;
    // The procedure is set only now, so messages sent while CreateWindowExA ran above got only the
    // default handling. It is set before the controls are created and before WM_INITDIALOG.
    dialogs[h].proc = proc;
    for (const ItemSpec& it : spec.items) {
        const char* cls = "STATIC";
        DWORD s = WS_CHILD | WS_VISIBLE;
        switch (it.kind) {
        case ItemKind::Static:
        case ItemKind::Icon:
            break;
        case ItemKind::CenteredStatic:
            s |= SS_CENTER;
            break;
        case ItemKind::Group:
            cls = "BUTTON";
            s |= BS_GROUPBOX;
            break;
        case ItemKind::Button:
            cls = "BUTTON";
            s |= BS_PUSHBUTTON | WS_TABSTOP;
            break;
        case ItemKind::DefButton:
            cls = "BUTTON";
            s |= BS_DEFPUSHBUTTON | WS_TABSTOP;
            break;
        case ItemKind::Check:
            cls = "BUTTON";
            s |= BS_AUTOCHECKBOX | WS_TABSTOP;
            break;
        case ItemKind::ManualCheck:
            cls = "BUTTON";
            s |= BS_CHECKBOX | WS_TABSTOP;
            break;
        case ItemKind::Edit:
            cls = "EDIT";
            s |= ES_AUTOHSCROLL | WS_TABSTOP;
            break;
        case ItemKind::Custom:
            // The name points into the spec, which lives past this call.
            cls = it.className.c_str();
            s |= WS_TABSTOP;
            break;
        }
        // The item's own bits are added on top of its kind's bits. NAMEEDIT, for example, is an
        // EDIT plus kNameStyle. These bits can add to the kind's style but never remove any of it.
        s |= it.style;
        RECT r = ToPixels(it.r, spec.pixels);
        // The control ID travels in the menu parameter. A control that fails to be created is
        // simply absent from the dialog.
        CreateWindowExA(0, cls, it.text.c_str(), s, r.left, r.top, r.right - r.left, r.bottom - r.top, h,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)), GetModuleHandleA(nullptr), nullptr);
    }
    HWND first = FirstTabStop(h);
    LRESULT setFocus = TRUE;
    // Without a procedure, setFocus stays TRUE and the first tab stop is focused. WM_INITDIALOG
    // receives that stop as wParam.
    if (DialogData* d = Data(h); d && d->proc)
        setFocus = d->proc(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may destroy the dialog while handling WM_INITDIALOG. The caller then gets
    // null.
    if (!IsWindow(h))
        return nullptr;
    // A nonzero answer makes the first tab stop the control focused when the dialog is shown. Zero
    // keeps whatever focus the procedure set itself, read back here with GetFocus.
    if (setFocus && first && IsWindow(first))
        dialogs[h].lastFocus = first;
    else if (!setFocus)
        dialogs[h].lastFocus = GetFocus();
    return h;
}

void SetDialogProc(HWND dialog, DLGPROC proc) {
    if (DialogData* d = Data(dialog))
        d->proc = proc;
}

void SetDialogFocus(HWND dialog, HWND control) {
    if (DialogData* d = Data(dialog))
        d->lastFocus = control;
}

bool DisableOwner(HWND owner) {
    // The answer is false for a null, destroyed or already disabled owner, so the caller
    // re-enables only an owner it disabled itself. For example, a nested modal dialog finds its
    // owner already disabled by the outer one and leaves it to the outer one.
    if (!owner || !IsWindow(owner) || !IsWindowEnabled(owner))
        return false;
    EnableWindow(owner, FALSE);
    return true;
}

INT_PTR RunModal(HWND dialog, HWND owner, const char* text, UINT type, bool isDialog, INT_PTR unanswered) {
    if (!IsWindow(dialog))
        return -1;
    // The focus is recorded before the owner is disabled, to be handed back after the loop.
    const HWND focusBefore = GetFocus();
    const bool ownerWasEnabled = DisableOwner(owner);
    return RunModalLoop(dialog, owner, text, type, isDialog, unanswered, ownerWasEnabled, focusBefore);
}

INT_PTR RunModalLoop(HWND dialog, HWND owner, const char* text, UINT type, bool isDialog, INT_PTR unanswered,
                     bool ownerWasEnabled, HWND focusBefore) {
    // A stale owner handle is dropped, so it is neither re-enabled nor given the keyboard.
    HWND ownerTop = owner && IsWindow(owner) ? owner : nullptr;
    if (!IsWindow(dialog)) {
        if (ownerWasEnabled && ownerTop)
            EnableWindow(ownerTop, TRUE);
        return -1;
    }
    // operator[] adds an entry for a window not yet in the table, so the loop below has state to
    // check.
    HWND keepFocus = dialogs[dialog].lastFocus;
    ShowWindow(dialog, SW_SHOW);
    // The remembered control gets the focus only once the dialog is shown.
    if (IsWindow(keepFocus))
        SetFocus(keepFocus);
    UpdateWindow(dialog);
    bool answered = true;
    Backend().ModalStarted(dialog, text, type, isDialog);
    for (;;) {
        DialogData* d = Data(dialog);
        if (!d || d->ended)
            break;
        MSG m;
        // When the queue is empty, the backend's ModalIdle decides. False ends the dialog with
        // unanswered, and ModalEnded is told it was not answered.
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!Backend().ModalIdle(dialog)) {
                answered = false;
                EndDialog(dialog, unanswered);
            }
            continue;
        }
        if (m.message == WM_QUIT) {
            // WM_QUIT is posted again so the message loop outside this dialog also sees it. The
            // dialog ends with unanswered.
            PostQuitMessage(static_cast<int>(m.wParam));
            EndDialog(dialog, unanswered);
            break;
        }
        // IsDialogMessageA dispatches every message of the dialog and its controls itself. Only
        // messages of other windows come back FALSE and are dispatched here.
        if (!IsDialogMessageA(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // If the dialog's entry is already gone, because it was destroyed during the loop, the result
    // is unanswered.
    INT_PTR result = unanswered;
    if (DialogData* d = Data(dialog))
        result = d->result;
    Backend().ModalEnded(dialog, result, answered);
    // The owner is enabled again before GiveKeyboardBack runs, because that function returns the
    // focus only into an enabled top-level window.
    if (ownerWasEnabled && IsWindow(ownerTop))
        EnableWindow(ownerTop, TRUE);
    DestroyWindow(dialog);
    GiveKeyboardBack(focusBefore, ownerTop);
    return result;
}

}  // namespace pel::dlg

using namespace pel::dlg;

namespace pel {
// These are the base units ToPixels and MapDialogRect scale by: the average character width and
// the line height of the controls' text.
SIZE DialogBaseUnits() { return SIZE{ctl::AverageCharWidth(), ctl::LineHeight()}; }
}  // namespace pel

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    // Only numeric resource IDs are looked up. A name given as a string fails with
    // ERROR_INVALID_PARAMETER and -1.
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const DialogSpec* spec = FindDialogTemplate(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    if (!spec) {
        SetLastError(ERROR_FILE_NOT_FOUND);  // no such resource
        return -1;
    }
    HWND top = owner;
    // A child owner is replaced by its top-level window, which is then disabled and owns the
    // dialog.
    while (top && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    // The owner is disabled before the dialog exists, so that a procedure
    // that enables it again while handling WM_INITDIALOG keeps it enabled
    // (a dialog that lets its owner go on working). It is enabled again
    // after the dialog when it was enabled before.
    const HWND focusBefore = GetFocus();
    const bool ownerWasEnabled = DisableOwner(top);
    HWND dialog = CreateDialogFromSpec(*spec, top, proc, param);
    if (!dialog) {
        if (ownerWasEnabled && IsWindow(top))
            EnableWindow(top, TRUE);
        GiveKeyboardBack(focusBefore, top);
        return -1;
    }
    // IDCANCEL is the result when the loop ends without EndDialog, through WM_QUIT or an idle
    // backend.
    return RunModalLoop(dialog, top, nullptr, 0, true, IDCANCEL, ownerWasEnabled, focusBefore);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogData* d = Data(dialog);
    if (!d)
        return FALSE;
    // EndDialog only marks the dialog. The modal loop notices on its next turn and destroys the
    // window, so code after EndDialog in the procedure still runs with the dialog alive.
    d->ended = true;
    d->result = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    // Only direct children are searched. With duplicate IDs, the first-created control wins.
    for (HWND c : Controls(dialog))
        if (GetDlgCtrlID(c) == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    // A window that is not a child has no control ID and answers 0.
    if (!IsWindow(hwnd) || !(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        return 0;
    return static_cast<int>(GetWindowLongPtrA(hwnd, GWL_ID));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { return SetWindowTextA(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), buffer, size));
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    // A missing item answers 0, the unchecked state.
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM w, LPARAM l) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, message, w, l) : 0;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !IsWindow(dialog))
        return FALSE;
    *rect = ToPixels(*rect, false);
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    // Messages for windows outside the dialog answer FALSE and are left to the caller to dispatch.
    if (!msg || !IsWindow(dialog) || !msg->hwnd || !IsDescendant(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        switch (msg->wParam) {
        case VK_TAB: {
            std::vector<HWND> stops;
            for (HWND c : Controls(dialog))
                if (IsTabStop(c))
                    stops.push_back(c);
            if (!stops.empty()) {
                auto it = std::find(stops.begin(), stops.end(), focus);
                // If the focus is not a tab stop, Tab goes to the first stop and Shift+Tab to the
                // last. With 3 stops and the focus on stop 0, Shift+Tab picks (0 + 3 − 1) % 3 = 2,
                // and Tab from stop 2 wraps to 0.
                size_t i = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
                size_t n = stops.size();
                size_t next = GetKeyState(VK_SHIFT) < 0 ? (it == stops.end() ? n - 1 : (i + n - 1) % n)
                                                         : (it == stops.end() ? 0 : (i + 1) % n);
                SetFocus(stops[next]);
                if (DialogData* d = Data(dialog))
                    d->lastFocus = stops[next];
            }
            return TRUE;
        }
        case VK_RETURN: {
            HWND target = nullptr;
            // A focused push button or default push button takes Enter itself. Otherwise the
            // default button takes it. With neither, IDOK is sent with a null lParam. A disabled
            // target makes Enter do nothing.
            if (focus && IsButton(focus) && (GetWindowLongPtrA(focus, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
                target = focus;
            else
                target = DefaultButton(dialog);
            int id = target ? GetDlgCtrlID(target) : IDOK;
            if (!target || IsWindowEnabled(target))
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(target));
            return TRUE;
        }
        case VK_ESCAPE: {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel))
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        default:
            break;
        }
    }
    // Tab, Enter and Escape were handled as key-downs, so the characters TranslateMessage makes
    // from them are dropped. Otherwise a focused edit would receive them as well.
    if (msg->message == WM_CHAR && (msg->wParam == 9 || msg->wParam == 13 || msg->wParam == 27))
        return TRUE;
    // A character a button's label marks as its access key presses the
    // button: typed where the focus takes no text, or with Alt anywhere.
    if (msg->message == WM_SYSCHAR || (msg->message == WM_CHAR && TakesNoText(dialog, GetFocus()))) {
        if (HWND button = AccessKeyButton(dialog, static_cast<int>(msg->wParam))) {
            SetFocus(button);
            if (DialogData* d = Data(dialog))
                d->lastFocus = button;
            // The button is pressed by sending it a typed space character.
            SendMessageA(button, WM_CHAR, ' ', 0);
            return TRUE;
        }
    }
    // Any other message of the dialog is translated and dispatched here, and TRUE tells the caller
    // not to dispatch it again.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
