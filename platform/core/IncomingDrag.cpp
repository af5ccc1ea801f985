// Drags of other programs over this program's windows: files to the window
// that takes them as WM_DROPFILES, any other data to the registered drop
// target; and the handles of dropped files.
#include <cstring>
#include <mutex>
#include <set>

#include "platform/core/DataTransfer.h"
#include "platform/core/HostPath.h"

namespace pel {
namespace {

// The drop-target calls take POINTL, so a screen point is widened field by field.
POINTL Pl(POINT p) { return POINTL{p.x, p.y}; }

// The deepest visible window of top under the screen point.
HWND DeepestAt(HWND top, POINT screen) {
    // Each pass scans one level of visible children, and the next pass starts from the last child
    // found, until a level has no child under the point.
    HWND at = top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (HWND c = GetWindow(at, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            if (!IsWindowVisible(c) || !GetWindowRect(c, &r))
                continue;
            if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
                at = c;
                deeper = true;  // the last child that holds the point lies on top
            }
        }
    }
    return at;
}

// A file drop lives only between NewFileDrop and DragFinish; its address doubles as the HDROP.
struct FileDrop {
    std::vector<std::string> paths;
    POINT point;
    bool inClient;
};
std::mutex dropsLock;
// Every live drop, under dropsLock, so that the query calls and DragFinish accept only handles
// still registered here.
std::set<FileDrop*> drops;

FileDrop* LiveDrop(HDROP h) {
    auto* d = reinterpret_cast<FileDrop*>(h);
    std::lock_guard<std::mutex> g(dropsLock);
    return drops.count(d) ? d : nullptr;
}

}  // namespace

IncomingDrag::IncomingDrag(HWND top, std::shared_ptr<ForeignData> data)
    : top_(top), data_(std::move(data)), object_(NewForeignDataObject(data_)) {}

// Leave runs first, so an entered target gets its DragLeave while the data object is still held.
IncomingDrag::~IncomingDrag() {
    Leave();
    object_->Release();
}

bool IncomingDrag::FilesGoTo(POINT screen, HWND* window) {
    if (!data_ || !data_->HasFiles() || !IsWindow(top_))
        return false;
    // Walks up from the deepest window through parents while the window is a child; the first one
    // with WS_EX_ACCEPTFILES takes the files, and a top-level window ends the walk.
    for (HWND h = DeepestAt(top_, screen); h; h = (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
        if (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) {
            *window = h;
            return true;
        }
    return false;
}

DWORD IncomingDrag::Over(POINT screen, DWORD keys, DWORD okEffects) {
    HWND files;
    // Files going to a window outrank the registered target, which is left, and only a copy is
    // offered.
    if (FilesGoTo(screen, &files)) {
        Leave();
        return okEffects & DROPEFFECT_COPY;
    }
    IDropTarget* t = IsWindow(top_) ? RegisteredDropTarget(top_) : nullptr;
    // When the target under the drag changes or disappears, the old one gets DragLeave before the
    // new one is entered.
    if (t != entered_)
        Leave();
    if (!t)
        return DROPEFFECT_NONE;
    DWORD effect = okEffects;
    if (!entered_) {
        // The reference taken here is held until Leave or Drop releases it.
        entered_ = t;
        t->AddRef();
        t->DragEnter(object_, keys, Pl(screen), &effect);
    } else {
        t->DragOver(keys, Pl(screen), &effect);
    }
    return effect & okEffects;
}

void IncomingDrag::Leave() {
    IDropTarget* t = entered_;
    entered_ = nullptr;
    if (t) {
        t->DragLeave();
        t->Release();
    }
}

DWORD IncomingDrag::Drop(POINT screen, DWORD keys, DWORD okEffects) {
    HWND files;
    if (FilesGoTo(screen, &files)) {
        Leave();
        std::vector<std::string> paths;
        // Without copy among the allowed effects, or with nothing fetched, nothing is posted.
        if (!(okEffects & DROPEFFECT_COPY) || !data_->FetchFiles(paths) || paths.empty())
            return DROPEFFECT_NONE;
        for (std::string& p : paths)
            p = AnsiPath(p);  // the editor's names for the system's paths
        POINT client = screen;
        ScreenToClient(files, &client);
        RECT c;
        GetClientRect(files, &c);
        // Whether the point lies inside the receiving window's client area, as DragQueryPoint
        // later reports it.
        bool in = client.x >= 0 && client.y >= 0 && client.x < c.right && client.y < c.bottom;
        HDROP drop = NewFileDrop(paths, client, in);
        if (!PostMessageA(files, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
            // The posted message would have handed the drop to its receiver; when posting fails it
            // is freed here instead.
            DragFinish(drop);
            return DROPEFFECT_NONE;
        }
        return DROPEFFECT_COPY;
    }
    // Over runs first so that the target is entered or updated and gives its effect for this
    // point.
    DWORD effect = Over(screen, keys, okEffects);
    IDropTarget* t = entered_;
    if (!t)
        return DROPEFFECT_NONE;
    // Cleared before the call so that the destructor's Leave sends no DragLeave after a Drop.
    entered_ = nullptr;
    if (effect == DROPEFFECT_NONE) {
        t->DragLeave();
        t->Release();
        return DROPEFFECT_NONE;
    }
    // Drop starts again from every allowed effect, not from the one DragOver left.
    effect = okEffects;
    t->Drop(object_, keys, Pl(screen), &effect);
    t->Release();
    return effect & okEffects;
}

HDROP NewFileDrop(const std::vector<std::string>& paths, POINT client, bool inClient) {
    auto* d = new FileDrop{paths, client, inClient};
    std::lock_guard<std::mutex> g(dropsLock);
    drops.insert(d);
    return reinterpret_cast<HDROP>(d);
}

}  // namespace pel

using namespace pel;

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    FileDrop* d = LiveDrop(drop);
    if (!d)
        return 0;
    // An index of 0xFFFFFFFF asks for the number of paths.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(d->paths.size());
    if (index >= d->paths.size())
        return 0;
    const std::string& p = d->paths[index];
    // Without a buffer, the path's length is returned, without the terminator.
    if (!buffer)
        return static_cast<UINT>(p.size());
    if (size == 0)
        return 0;
    // Longer paths are cut to fit the terminator: a 10-byte path into size 5 copies 4 bytes and
    // returns 4.
    UINT n = static_cast<UINT>(std::min<size_t>(p.size(), size - 1));
    std::memcpy(buffer, p.data(), n);
    buffer[n] = 0;
    return n;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    FileDrop* d = LiveDrop(drop);
    if (!d || !point)
        return FALSE;
    *point = d->point;
    return d->inClient ? TRUE : FALSE;
}

// Only a registered drop is deleted; a second call for the same handle finds nothing to erase and
// returns.
void DragFinish(HDROP drop) {
    auto* d = reinterpret_cast<FileDrop*>(drop);
    {
        std::lock_guard<std::mutex> g(dropsLock);
        // Erasing under the lock decides which call owns the deletion, so the delete itself runs
        // outside it.
        if (!drops.erase(d))
            return;
    }
    delete d;
}
