// The message queue and loop: posted and sent messages, WM_PAINT from update
// regions, WM_TIMER at low priority, the default window procedure.
#include <algorithm>
#include <atomic>
#include <thread>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/core/CodePage.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/UserExtras.h"
#include "platform/core/UserState.h"
#include "win/errors.h"

namespace pel::user {
namespace {

std::mutex queueLock;
// The thread that retrieves messages; its own posts need no wake-up.
std::atomic<std::thread::id> guiThread{};
// Posted messages and input, FIFO except for TranslateMessage's characters, which go to the front;
// guarded by queueLock because other threads post.
std::deque<MSG> queue;
// The quit request is a flag, not a queued message: it is reported only once the queue is empty,
// and a repeated PostQuitMessage keeps only the last code.
bool quitPosted = false;
int quitCode = 0;
DWORD lastMessageTime = 0;
POINT lastMessagePos{0, 0};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    u64 due;
    TIMERPROC proc;
};
std::vector<Timer> timers;
// Thread timers take ids from this counter, starting at 0x7F01, whatever id the caller passed.
UINT_PTR nextThreadTimerId = 0x7F00;

// The program's work between messages, and when it wants to be called next
// (UINT64_MAX: no work remains).
IdleWork idleWork = nullptr;
void* idleContext = nullptr;
u64 idleWorkDue = UINT64_MAX;

// One piece of the idle work when it is due; whether work remains.
bool RunIdleWork() {
    // No handler, or a handler that ended its work, means no work. Work that is not due yet still
    // counts as remaining, so the loop does not go idle.
    if (!idleWork || idleWorkDue == UINT64_MAX)
        return false;
    if (Now() < idleWorkDue)
        return true;
    // The handler returns the milliseconds until it wants the next call: 16 makes it due 16 ms
    // from now, and any negative value ends the work.
    const int wait = idleWork(idleContext);
    idleWorkDue = wait < 0 ? UINT64_MAX : Now() + static_cast<u64>(wait);
    return wait >= 0;
}

// A filter window also accepts its descendants; a range of 0 to 0 accepts every message.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter) {
        HWND h = m.hwnd;
        bool ok = false;
        for (HWND__* w = Live(h); w; w = Live(w->parent))
            if (w == filter) {
                ok = true;
                break;
            }
        if (!ok)
            return false;
    }
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

bool WindowMatches(HWND h, HWND filter) {
    if (!filter)
        return true;
    for (HWND__* w = Live(h); w; w = Live(w->parent))
        if (w == filter)
            return true;
    return false;
}

struct PaintSearch {
    HWND filter;
    HWND found;
};

// A window with a pending update, parents before their children.
HWND FindPaint(HWND filter) {
    // Only the first window found is kept; later windows are skipped by the found check.
    PaintSearch s{filter, nullptr};
    ForEachWindow(
        [](HWND h, void* ctx) {
            auto* s = static_cast<PaintSearch*>(ctx);
            HWND__* w = Live(h);
            if (s->found || !w->updatePending || !IsWindowVisible(h) || !WindowMatches(h, s->filter))
                return;
            s->found = h;
        },
        &s);
    // Prefer the top-most ancestor that also needs painting.
    if (s.found)
        for (HWND__* w = Live(Live(s.found)->parent); w; w = Live(w->parent))
            if (w->updatePending && w->visible)
                s.found = w;
    return s.found;
}

void FillMessage(MSG* msg, HWND h, UINT m, WPARAM w, LPARAM l) {
    msg->hwnd = h;
    msg->message = m;
    msg->wParam = w;
    msg->lParam = l;
    msg->time = static_cast<DWORD>(Now());
    GetCursorPos(&msg->pt);
}

// The help request's record, filled when the request reaches its window;
// it stays valid until the next help request is retrieved.
HELPINFO* HelpRecordFor(const MSG& m) {
    // One static record is shared by all help requests, so its pointer in lParam is overwritten by
    // the next one.
    static HELPINFO record;
    record = HELPINFO{};
    record.cbSize = sizeof record;
    record.iContextType = HELPINFO_WINDOW;
    record.iCtrlId = GetDlgCtrlID(m.hwnd);
    record.hItemHandle = m.hwnd;
    record.MousePos = m.pt;
    return &record;
}

// The first queued message that the filter takes; keyboard input resolves
// its window now.
bool TakeQueued(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    std::lock_guard<std::mutex> g(queueLock);
    for (auto it = queue.begin(); it != queue.end();) {
        // Key posts keyboard input to FocusTarget(), so a message addressed to that window is
        // taken as keyboard input and gets its real window only now.
        bool keyboard = it->hwnd == FocusTarget();
        if (keyboard && (filter || first || last)) {
            ++it;  // keyboard input waits for an unfiltered retrieval
            continue;
        }
        MSG m = *it;
        if (keyboard) {
            // When nothing takes the keyboard, the message is erased even when only peeking, so
            // dead keyboard input never blocks the queue.
            m.hwnd = KeyboardTarget();
            if (!m.hwnd) {
                NoteRetrieved(m);  // the key state still follows the keyboard
                it = queue.erase(it);  // nobody takes the keyboard now
                continue;
            }
            if (m.message == WM_HELP)
                m.lParam = reinterpret_cast<LPARAM>(HelpRecordFor(m));
        } else if (!Matches(m, filter, first, last)) {
            ++it;
            continue;
        }
        // A peek without PM_REMOVE leaves the message queued and keySync unchanged, but still
        // updates lastMessageTime and lastMessagePos.
        if (remove) {
            NoteRetrieved(m);
            queue.erase(it);
        }
        *msg = m;
        lastMessageTime = m.time;
        lastMessagePos = m.pt;
        return true;
    }
    return false;
}

// Priority order: queued messages, then backend events (turned into queued messages), then
// WM_QUIT, WM_PAINT, then due timers. After that, changes are presented and, with no filter, idle
// work runs.
bool PeekInternal(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    guiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Posted messages come before new input, as on the designed platform.
    if (TakeQueued(msg, filter, first, last, remove))
        return true;
    Backend().PumpEvents(0);
    EndSizeMoves();
    if (TakeQueued(msg, filter, first, last, remove))
        return true;
    {
        std::lock_guard<std::mutex> g(queueLock);
        // WM_QUIT is returned only once the queue is empty; with PM_NOREMOVE the flag stays set
        // and GetMessageA keeps seeing it.
        if (quitPosted && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
            FillMessage(msg, nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
            if (remove)
                quitPosted = false;
            return true;
        }
    }
    if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
        if (HWND h = FindPaint(filter)) {
            // WM_PAINT is never removed from anywhere: it comes back each pass until BeginPaint or
            // ValidateRect clears the window's updatePending.
            FillMessage(msg, h, WM_PAINT, 0, 0);
            return true;
        }
    }
    BlinkCaret();
    if ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)) {
        u64 now = Now();
        for (Timer& t : timers) {
            if (t.due <= now && (!t.hwnd || WindowMatches(t.hwnd, filter))) {
                // lParam carries the callback so DispatchMessageA can call it; only the first due
                // timer is returned per pass. A peek without removal leaves its due time, so the
                // same timer is returned again.
                FillMessage(msg, t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc));
                if (remove)
                    t.due = now + t.period;
                return true;
            }
        }
    }
    PresentDirty();
    // Unfiltered, nothing was left: the program's own work gets its turn,
    // and the loop is idle unless that work remains or a burst of configure
    // events still waits for its end.
    if (!filter && first == 0 && last == 0) {
        // What the piece drew is presented before the loop may call itself
        // idle, also when that piece was the last.
        const bool workRemains = RunIdleWork();
        PresentDirty();
        if (workRemains)
            return false;
        // Backend().Idle runs only when no idle work remains and no drag is waiting for its quiet
        // period.
        if (!SizeMovePending())
            Backend().Idle();
    }
    return false;
}

}  // namespace

bool OnGuiThread() { return guiThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

// front is used by TranslateMessage so characters come straight after their key. A post from
// another thread wakes the GUI thread, which may be blocked in PumpEvents; the GUI thread itself
// does not need waking.
void PostToQueue(const MSG& m, bool front) {
    {
        std::lock_guard<std::mutex> g(queueLock);
        if (front)
            queue.push_front(m);
        else
            queue.push_back(m);
    }
    if (guiThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
        Backend().Wake();
}

void PurgeQueue(HWND h) {
    std::lock_guard<std::mutex> g(queueLock);
    queue.erase(std::remove_if(queue.begin(), queue.end(), [h](const MSG& m) { return m.hwnd == h; }), queue.end());
}

u64 Now() { return Backend().NowMs(); }

POINT LastMessagePos() { return lastMessagePos; }

// The timeout for a blocking pump: the nearest of idle work, timers, the caret blink and the end
// of a move. Example: a timer due in 40 ms and idle work due in 16 ms give 16. Past due gives 0,
// far dates are capped at INT_MAX, and -1 is returned only when the first test finds nothing
// scheduled.
int MsToNextTimer() {
    if (timers.empty() && caret.hideLevel != 0 && !SizeMovePending() && idleWorkDue == UINT64_MAX)
        return -1;
    u64 now = Now();
    u64 next = idleWorkDue;
    for (const Timer& t : timers)
        next = std::min(next, t.due);
    if (caret.hwnd && caret.hideLevel == 0)
        next = std::min(next, caret.nextBlink);
    next = std::min(next, SizeMoveEnd());
    if (next <= now)
        return 0;
    u64 d = next - now;
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(d);
}

void SetIdleWorkHandler(IdleWork work, void* context) {
    idleWork = work;
    idleContext = context;
    // New work is due at once; clearing the handler ends it. A call from another thread wakes the
    // loop so it can run the work.
    idleWorkDue = work ? Now() : UINT64_MAX;
    if (!OnGuiThread())
        Backend().Wake();
}

bool IdleWorkPending() { return idleWork && idleWorkDue != UINT64_MAX; }

void KillTimersOf(HWND h) {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [h](const Timer& t) { return t.hwnd == h; }), timers.end());
}

}  // namespace pel::user

namespace pel {

void SetIdleWork(IdleWork work, void* context) { user::SetIdleWorkHandler(work, context); }
bool IdleWorkRemains() { return user::IdleWorkPending(); }
// True while work remains but its next piece is not due yet.
bool IdleWorkWaits() { return user::IdleWorkPending() && user::Now() < user::idleWorkDue; }
// Brings pending work forward to now without starting work that has ended.
void MakeIdleWorkDue() {
    if (user::IdleWorkPending())
        user::idleWorkDue = user::Now();
}
bool WindowOnScreen(HWND hwnd) { return IsWindowVisible(hwnd) && Backend().OnScreen(hwnd); }

}  // namespace pel

using namespace pel::user;
using pel::Backend;

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg)
        return FALSE;
    return PeekInternal(msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns -1 for a null msg and FALSE for WM_QUIT. Otherwise it alternates a full peek with a pump
// that blocks until input, a wake-up or the next scheduled event.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg)
        return -1;
    for (;;) {
        if (PeekInternal(msg, hwnd, first, last, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        pel::Backend().PumpEvents(MsToNextTimer());
    }
}

// Returns at once if messages or a quit request are waiting. Otherwise it pumps once and returns
// TRUE even if nothing came.
BOOL WaitMessage() {
    {
        std::lock_guard<std::mutex> g(queueLock);
        if (!queue.empty() || quitPosted)
            return TRUE;
    }
    pel::Backend().PumpEvents(MsToNextTimer());
    return TRUE;
}

DWORD GetMessageTime() { return lastMessageTime; }

// A null window posts a thread message, which DispatchMessageA ignores unless it is a timer with a
// callback; pt is left zero, unlike input posted by Post.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (hwnd && !IsLive(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = static_cast<DWORD>(Now());
    PostToQueue(m);
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM w, LPARAM l) { return CallProc(hwnd, message, w, l); }

// Sets the flag under the lock, and wakes the loop because it may be called from another thread.
void PostQuitMessage(int code) {
    {
        std::lock_guard<std::mutex> g(queueLock);
        quitPosted = true;
        quitCode = code;
    }
    pel::Backend().Wake();
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    return proc ? proc(hwnd, message, w, l) : 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) {
        if (msg && msg->message == WM_TIMER && msg->lParam)
            reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!IsLive(msg->hwnd))
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    LRESULT result = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A window whose display connection is gone is destroyed after its close handler runs, even if
    // the handler kept it; Live is checked because the handler may already have destroyed it.
    if (msg->message == WM_CLOSE)
        if (HWND__* w = Live(msg->hwnd); w && w->displayGone)
            DestroyWindow(msg->hwnd);
    return result;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    // The modifiers as they were when this key was pressed (the input
    // retrieved so far), not as they are now: Ctrl may already be released
    // in input still queued behind the key.
    bool ctrl = keySync[VK_CONTROL];
    bool shift = keySync[VK_SHIFT];
    // The character the key types rides above the message's own bits.
    const char32_t typed = static_cast<char32_t>(static_cast<uintptr_t>(msg->lParam) >> kTypedCharacterShift);
    int ch = 0;
    u32 codes[2] = {};
    const int count = pel::TypedCharacterCodes(typed, codes);
    if (count > 0)
        ch = static_cast<int>(codes[0]);
    int out = -1;
    // The order decides which case wins. Examples: Ctrl+C gives 3; Ctrl+Enter 10; Ctrl+Space 0;
    // Ctrl+Backspace 127; Ctrl with other keys gives nothing. Without Ctrl, a typed character is
    // used if there is one; otherwise A gives 'a', or 'A' with Shift.
    if (vk == VK_PACKET)
        out = ch ? ch : -1;
    else if (ctrl && vk >= 'A' && vk <= 'Z')
        out = vk - 'A' + 1;
    else if (ctrl && vk == VK_RETURN)
        out = 10;
    else if (ctrl && vk == VK_SPACE)
        out = 0;
    else if (ctrl && vk == VK_BACK)
        out = 127;
    else if (vk == VK_RETURN)
        out = 13;
    else if (vk == VK_BACK)
        out = 8;
    else if (vk == VK_TAB)
        out = 9;
    else if (vk == VK_ESCAPE)
        out = 27;
    else if (ctrl)
        out = -1;
    else if (ch)
        out = ch;
    else if (vk >= 'A' && vk <= 'Z')
        out = shift ? vk : vk - 'A' + 'a';
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        out = vk;
    if (out < 0)
        return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The second unit of a pair first: both go to the queue's front.
    if (out == ch && count == 2) {
        c.wParam = static_cast<WPARAM>(codes[1]);
        PostToQueue(c, true);
    }
    c.wParam = static_cast<WPARAM>(out);
    PostToQueue(c, true);
    return TRUE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    HWND__* rec = Live(hwnd);
    if (!rec)
        return 0;
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        uintptr_t b = reinterpret_cast<uintptr_t>(rec->background);
        // Only backgrounds 1 to 64 are handled, as a system color index plus one; other brushes
        // are left to the program and return 0 (not erased). The fill covers the window's update
        // rectangle.
        if (b == 0 || b > 64)
            return 0;
        pel::ctl::Fill(rec->surface, rec->update, GetSysColor(static_cast<int>(b - 1)));
        return 1;
    }
    case WM_SETTEXT:
        rec->text = l ? reinterpret_cast<const char*>(l) : "";
        if (!rec->parent)
            pel::Backend().WindowTitleChanged(hwnd);
        return TRUE;
    case WM_GETTEXT: {
        // w is the buffer size including the terminator: text "hello world" with w = 5 copies
        // "hell" plus a 0 and returns 4; w = 0 copies nothing.
        if (w == 0 || !l)
            return 0;
        size_t n = std::min(rec->text.size(), static_cast<size_t>(w) - 1);
        std::memcpy(reinterpret_cast<char*>(l), rec->text.data(), n);
        reinterpret_cast<char*>(l)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(rec->text.size());
    case WM_SETCURSOR:
        // Only hit code 1 (client area) sets the class cursor, which is what MouseMove sends.
        if (LOWORD(static_cast<uintptr_t>(l)) == 1 && rec->cursor) {
            SetCursor(rec->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (w == VK_F4 && (static_cast<uintptr_t>(l) & 0x20000000u))
            PostMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0u) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_HELP:
        // A child hands the request on to its parent.
        if ((rec->style & WS_CHILD) && rec->parent)
            return SendMessageA(rec->parent, WM_HELP, w, l);
        return TRUE;
    default:
        return 0;
    }
}

// Timers live in a plain vector used only by the GUI thread. A window timer with the same window
// and id is replaced, restarting its period; a zero period becomes 1 ms. Only new timers wake the
// loop.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsLive(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!hwnd)
        id = ++nextThreadTimerId;
    if (elapse == 0)
        elapse = 1;
    u64 due = Now() + elapse;
    for (Timer& t : timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = elapse;
            t.due = due;
            t.proc = proc;
            return id;
        }
    timers.push_back(Timer{hwnd, id, elapse, due, proc});
    pel::Backend().Wake();
    return id;
}

// Removes only the first match and returns FALSE if none exists; thread timer ids from SetTimer
// are unique per call.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
