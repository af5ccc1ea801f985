// OLE in the process: its start and end, the interface identifiers, storage
// media, external locks, and the registry of drop targets by window.
#include <map>

#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/UserState.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace pel {
namespace {

int oleStarts = 0;
std::map<HWND, IDropTarget*> dropTargets;  // one reference each

constexpr UINT kRunTask = WM_APP + 1;

LRESULT WorkProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kRunTask) {
        // The task was allocated by RunFromMessageLoop, and putting it in unique_ptr deletes it
        // once it has run.
        std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(l));
        (*task)();
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// A window that is never shown: tasks for the message loop are posted to it.
HWND WorkWindow() {
    static HWND window = nullptr;
    // A window that has been destroyed is replaced by a new one on the next call.
    if (window && IsWindow(window))
        return window;
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WorkProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PelmaretLayerWork";
        // A failed registration leaves registered false, so the next call tries again; until then
        // CreateWindowExA fails and a null window is returned.
        registered = RegisterClassExA(&wc) != 0;
    }
    window = CreateWindowExA(WS_EX_TOOLWINDOW, "PelmaretLayerWork", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    return window;
}

bool IsTopLevel(HWND h) { return IsWindow(h) && !(GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD); }

}  // namespace

bool OleStarted() { return oleStarts > 0; }

IDropTarget* RegisteredDropTarget(HWND top) {
    auto it = dropTargets.find(top);
    return it == dropTargets.end() ? nullptr : it->second;
}

bool TakesDrops(HWND top) {
    // A window takes drops either through a registered IDropTarget or through the
    // WS_EX_ACCEPTFILES style.
    return RegisteredDropTarget(top) || (IsWindow(top) && (GetWindowLongPtrA(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES));
}

void ForgetDropTarget(HWND hwnd) {
    auto it = dropTargets.find(hwnd);
    if (it == dropTargets.end())
        return;
    IDropTarget* t = it->second;
    // The entry is erased before Release, so anything Release runs no longer finds it.
    dropTargets.erase(it);
    t->Release();
}

HWND OwnWindowAt(POINT p) {
    std::vector<HWND> tops = user::TopLevels();
    // Walks the list from its end and returns the first visible window whose rectangle holds p;
    // the right and bottom edges count as outside.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (!IsWindowVisible(*it))
            continue;
        RECT r;
        GetWindowRect(*it, &r);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return *it;
    }
    return nullptr;
}

void RunFromMessageLoop(std::function<void()> fn) {
    HWND w = WorkWindow();
    if (!w)
        return;
    auto* task = new std::function<void()>(std::move(fn));
    // If the post fails, the task never runs and is deleted here; with no work window, fn is
    // simply dropped.
    if (!PostMessageA(w, kRunTask, 0, reinterpret_cast<LPARAM>(task)))
        delete task;
}

}  // namespace pel

using namespace pel;

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium)
        return;
    // pUnkForRelease is released in place of freeing the medium itself, and the fields are reset
    // afterwards, so a second call does nothing.
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
        GlobalFree(medium->hGlobal);
    } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
        medium->pstm->Release();
    }
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

HRESULT OleInitialize(LPVOID) {
    // Starts are counted: only the first returns S_OK, later ones return S_FALSE, and each needs
    // its own OleUninitialize.
    if (oleStarts++ > 0)
        return S_FALSE;
    WorkWindow();  // made now, not in the middle of the display's events
    return S_OK;
}

void OleUninitialize() {
    // A call with no start outstanding is ignored. Only the last one gives up the clipboard and
    // revokes every drop target, telling the backend about each window.
    if (oleStarts == 0 || --oleStarts > 0)
        return;
    GiveUpClipboard();
    while (!dropTargets.empty()) {
        HWND h = dropTargets.begin()->first;
        ForgetDropTarget(h);
        Backend().DropAcceptanceChanged(h);
    }
}

HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases) {
    if (!object)
        return E_INVALIDARG;
    // Each lock adds one reference, and each unlock releases one.
    if (lock) {
        object->AddRef();
    } else {
        object->Release();
        (void)lastUnlockReleases;  // the lock's reference is the only one taken
    }
    return S_OK;
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
    if (!OleStarted())
        return CO_E_NOTINITIALIZED;
    if (!target)
        return E_INVALIDARG;
    // Child windows and destroyed windows are refused, so only top-level windows hold targets.
    if (!IsTopLevel(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    if (dropTargets.count(hwnd))
        return DRAGDROP_E_ALREADYREGISTERED;
    // The map keeps this reference until the target is revoked or OLE is shut down.
    target->AddRef();
    dropTargets[hwnd] = target;
    Backend().DropAcceptanceChanged(hwnd);
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    // Unlike registration, revoking does not require OLE to be started.
    if (!dropTargets.count(hwnd))
        return DRAGDROP_E_NOTREGISTERED;
    ForgetDropTarget(hwnd);
    Backend().DropAcceptanceChanged(hwnd);
    return S_OK;
}
