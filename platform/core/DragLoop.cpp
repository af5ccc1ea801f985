// DoDragDrop: the modal loop of a drag. Input is grabbed; every press,
// release, move and key is taken out of the queue in order and asked about
// (IDropSource::QueryContinueDrag), the window under the pointer is found
// and told (a registered drop target of this program, or another program's
// window through the backend), and the drop goes where the pointer is when
// the source says so. Other messages (painting, timers) are dispatched.
#include <memory>

#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/UserState.h"

namespace pel {
namespace {

// Without help of the display: only this program's windows.
class OwnWindowsOnly final : public OutgoingDrag {
public:
    // Returning false makes every point a non-foreign one, so DragRun never calls Over, Effect,
    // Leave or Drop here and talks only to registered targets of this program.
    bool Locate(POINT screen, HWND* ours) override {
        *ours = OwnWindowAt(screen);
        return false;
    }
    DWORD Over(POINT, DWORD, DWORD) override { return DROPEFFECT_NONE; }
    DWORD Effect() override { return DROPEFFECT_NONE; }
    void Leave() override {}
    DWORD Drop() override { return DROPEFFECT_NONE; }
};

// The wheel and the non-client move count as pointer input too; their lParam is already in screen
// coordinates, which Run relies on.
bool IsMouseMessage(UINT m) { return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSEWHEEL || m == WM_NCMOUSEMOVE; }
bool IsKeyMessage(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSCHAR; }

// The buttons and modifiers as of the input message last taken.
DWORD SyncKeys() {
    // A negative GetKeyState means the key is down; left button and Shift held give MK_LBUTTON |
    // MK_SHIFT.
    DWORD k = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        k |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        k |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0)
        k |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0)
        k |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        k |= MK_CONTROL;
    return k;
}

// Tracks the window under the pointer (a referenced local drop target, or the foreign flag) and
// the effect last fed to the source; the destructor's Leave tells that target the drag left,
// however Run returned.
class DragRun {
public:
    DragRun(IDataObject* data, IDropSource* source, DWORD ok, OutgoingDrag& out)
        : data_(data), source_(source), ok_(ok), out_(out) {}
    ~DragRun() { Leave(); }

    // The source is asked only when dirty, that is after input changed the point, the keys, escape
    // or quit; with no new input over a foreign window, the effect is re-read each pass and passed
    // on only when it changed.
    HRESULT Run(DWORD* effect) {
        POINT pt = user::LastMessagePos();
        DWORD keys = SyncKeys();
        bool escape = false, quit = false, dirty = true;
        bool placed = false;
        POINT placedAt{0, 0};
        DWORD placedKeys = 0;
        for (;;) {
            if (dirty) {
                dirty = false;
                // The window under a new point hears of it first, so that a
                // release where the pointer has just arrived drops there.
                bool moved = false;
                // After escape or quit the pointer is not moved on, so no new target hears of it
                // just before the cancel.
                if (!escape && !quit && (!placed || pt.x != placedAt.x || pt.y != placedAt.y)) {
                    MoveTo(pt, keys);
                    placed = moved = true;
                    placedAt = pt;
                    placedKeys = keys;
                }
                HRESULT q = source_->QueryContinueDrag(escape || quit ? TRUE : FALSE, keys);
                // A WM_QUIT overrides the source: even a DRAGDROP_S_DROP answer ends in a cancel.
                if (q == DRAGDROP_S_DROP && !quit)
                    return Drop(pt, keys, effect);
                if (q == DRAGDROP_S_CANCEL || quit) {
                    Leave();
                    return DRAGDROP_S_CANCEL;
                }
                // Keys changed with the pointer still: the target is told again at the same point
                // so it can pick another effect.
                if (!moved && keys != placedKeys) {
                    MoveTo(pt, keys);
                    placedKeys = keys;
                }
            } else if (foreign_) {
                Feedback(out_.Effect() & ok_);
            }
            MSG m;
            if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                // Waits for input; false means none can come, and the next pass asks the source
                // with escape set.
                if (!Backend().ModalIdle(nullptr)) {
                    // No input can come any more: the drag ends as if cancelled.
                    escape = true;
                    dirty = true;
                }
                continue;
            }
            if (m.message == WM_QUIT) {
                // Posted again so the caller's own loop still sees the quit after the drag.
                PostQuitMessage(static_cast<int>(m.wParam));
                quit = dirty = true;
            } else if (IsMouseMessage(m.message)) {
                POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
                if (m.message != WM_MOUSEWHEEL && m.message != WM_NCMOUSEMOVE)
                    ClientToScreen(m.hwnd, &p);
                pt = p;
                // WM_NCMOUSEMOVE's wParam is a hit-test code, not key flags, so the keys are read
                // from the key state instead.
                keys = m.message == WM_NCMOUSEMOVE ? SyncKeys() : static_cast<DWORD>(LOWORD(m.wParam));
                dirty = true;
            } else if (IsKeyMessage(m.message)) {
                if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)
                    escape = true;
                keys = SyncKeys();
                dirty = true;
            } else {
                // Painting, timers and other messages go on while the drag runs.
                DispatchMessageA(&m);
            }
        }
    }

private:
    // A change of target (local to foreign, one local target to another, or to none) sends Leave
    // then DragEnter; the same target gets DragOver. Every effect is masked with ok_: a target
    // answering copy or move when only copy is allowed yields copy.
    void MoveTo(POINT pt, DWORD keys) {
        HWND ours = nullptr;
        bool foreign = out_.Locate(pt, &ours);
        IDropTarget* t = !foreign && ours ? RegisteredDropTarget(ours) : nullptr;
        POINTL pl{pt.x, pt.y};
        DWORD e = ok_;
        if (foreign != foreign_ || t != local_) {
            Leave();
            if (t) {
                local_ = t;
                t->AddRef();
                t->DragEnter(data_, keys, pl, &e);
                current_ = e & ok_;
            } else if (foreign) {
                foreign_ = true;
                current_ = out_.Over(pt, keys, ok_) & ok_;
            } else {
                current_ = DROPEFFECT_NONE;
            }
        } else if (local_) {
            local_->DragOver(keys, pl, &e);
            current_ = e & ok_;
        } else if (foreign_) {
            current_ = out_.Over(pt, keys, ok_) & ok_;
        }
        // Cleared so the source hears the effect after every move, even an unchanged one.
        fed_ = false;
        Feedback(current_);
    }

    void Feedback(DWORD effect) {
        // Outside a move, an unchanged effect is not fed again.
        if (fed_ && effect == current_)
            return;
        current_ = effect;
        fed_ = true;
        source_->GiveFeedback(effect);
    }

    // A foreign window's last effect decides; DROPEFFECT_NONE means nothing can take the drop, so
    // the target is left and the drag cancelled.
    HRESULT Drop(POINT pt, DWORD keys, DWORD* effect) {
        if (foreign_)
            current_ = out_.Effect() & ok_;
        if (current_ == DROPEFFECT_NONE) {
            Leave();
            return DRAGDROP_S_CANCEL;
        }
        if (local_) {
            IDropTarget* t = local_;
            // Cleared before Drop so the destructor's Leave does not send DragLeave to a target
            // that has taken the drop.
            local_ = nullptr;
            DWORD e = ok_;
            t->Drop(data_, keys, POINTL{pt.x, pt.y}, &e);
            t->Release();
            *effect = e & ok_;
        } else {
            // Cleared so the destructor does not call out_.Leave after a foreign drop.
            foreign_ = false;
            *effect = out_.Drop() & ok_;
        }
        return DRAGDROP_S_DROP;
    }

    void Leave() {
        if (IDropTarget* t = local_) {
            local_ = nullptr;
            t->DragLeave();
            t->Release();
        }
        if (foreign_) {
            foreign_ = false;
            out_.Leave();
        }
        current_ = DROPEFFECT_NONE;
    }

    IDataObject* data_;
    IDropSource* source_;
    DWORD ok_;
    OutgoingDrag& out_;
    IDropTarget* local_ = nullptr;  // with a reference
    bool foreign_ = false;
    DWORD current_ = DROPEFFECT_NONE;
    bool fed_ = false;
};

}  // namespace
}  // namespace pel

using namespace pel;

// The data object and source are referenced for the whole drag. Input is grabbed through the
// top-level window of the capture, else the focus, else the active window; with none of them,
// nothing is grabbed.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
    if (!data || !source || !effect)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    if (!OleStarted())
        return CO_E_NOTINITIALIZED;
    data->AddRef();
    source->AddRef();
    std::unique_ptr<OutgoingDrag> out = Backend().BeginOutgoingDrag(data, okEffects);
    if (!out)
        out = std::make_unique<OwnWindowsOnly>();
    HWND from = GetCapture();
    if (!from)
        from = GetFocus();
    if (!from)
        from = GetActiveWindow();
    HWND grab = from ? user::TopLevelOf(from) : nullptr;
    if (grab)
        Backend().GrabInput(grab);
    HRESULT hr;
    {
        DragRun run(data, source, okEffects, *out);
        hr = run.Run(effect);
    }
    if (grab)
        Backend().ReleaseInput();
    out.reset();
    source->Release();
    data->Release();
    return hr;
}
