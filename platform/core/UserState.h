// Internal state of the window manager: the window records behind HWND, the
// registered classes, timers, focus, capture and caret. GUI thread only unless
// a member says otherwise.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Surface.h"
#include "platform/core/UserExtras.h"
#include "win/user.h"

struct HWND__ {
    u32 magic = 0x57494E44;  // checked with every handle
    std::string className;
    UINT classStyle = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD windows
    HWND owner = nullptr;   // owned top-level windows
    std::vector<HWND> children;
    RECT rect{};  // window rectangle: screen for top-level, parent client for children
    std::string text;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    std::vector<LONG_PTR> extra;  // one pointer-sized slot per 4 bytes asked for
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    bool dead = false;
    int refs = 0;         // window procedure calls running on this window
    int showState = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
    RECT normalRect{};    // the restored rectangle while maximised
    pel::Surface surface;  // the client area
    HDC ownDC = nullptr;   // CS_OWNDC / CS_CLASSDC
    bool updatePending = false;
    bool updateErase = false;
    RECT update{};         // client coordinates
    void* native = nullptr;  // backend data
    bool sizeMoveActive = false;
    bool displayGone = false;  // the display destroyed the window: it goes after its WM_CLOSE
    u64 lastConfigure = 0;
};

namespace pel::user {

// A live window record or null: the handle is checked against the table of
// live windows, so a stale handle is refused, never followed.
HWND__* Live(HWND h);
bool IsLive(HWND h);
// Calls the window procedure with the record kept alive for the call: a
// window destroyed inside its own procedure is freed when the last call on
// it returns, and nothing touches it afterwards.
LRESULT CallProc(HWND h, UINT message, WPARAM w, LPARAM l);

// Non-client insets (left, top, right, bottom) of a window of this style.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool child);
// Client rectangle in screen coordinates.
RECT ClientScreenRect(HWND__* w);
// The top-level window a window belongs to.
HWND TopLevelOf(HWND h);
// Resizes the surface to the client size when it changed.
void SyncSurface(HWND__* w);
// Marks part of a window's client area (null: all of it) for presenting at
// the next idle turn; any thread. True when nothing else was waiting.
bool MarkDirty(HWND h, const RECT* rect);
// Adds r to a list of rectangles to present: a rectangle joins another when
// the rectangle around both is at most a quarter larger than the two, so
// that changes side by side are presented together and changes far apart
// each on its own; past 32 rectangles the list becomes the one around all.
void JoinRect(std::vector<RECT>& rects, RECT r);
// Presents the changes of every window through its top-level window; GUI
// thread.
void PresentDirty();
// Whether the calling thread is the one that retrieves messages.
bool OnGuiThread();
// Composes a window's client image: its surface, its visible children, the
// caret when shown.
void Compose(HWND h, Surface& out);
// Whether the composed image of the window is its surface alone.
bool ComposesToSurface(HWND h);

// Queue of posted messages; thread-safe.
void PostToQueue(const MSG& m, bool front = false);
void PurgeQueue(HWND h);
// Clock of the backend.
u64 Now();
// The pointer's screen position when the input message last retrieved was
// made (the state input handlers see, which queued input may be ahead of).
POINT LastMessagePos();
// The time to the next due timer in ms, or -1 for none.
int MsToNextTimer();
void KillTimersOf(HWND h);
// The program's work between messages (SetIdleWork).
void SetIdleWorkHandler(IdleWork work, void* context);
bool IdleWorkPending();
// Sends WM_EXITSIZEMOVE to windows whose configure burst has ended.
void EndSizeMoves();
// When the first configure burst still going on ends (UINT64_MAX: none),
// and whether one is.
u64 SizeMoveEnd();
bool SizeMovePending();

// Input state.
extern HWND focus;
extern HWND capture;
extern HWND active;
// Whether this program has the keyboard of the desktop. While another program
// has it, activation changes among our windows are only remembered: the
// window active at the end is told when the program is activated again.
extern bool programActive;
// A key message's lParam carries the character the key types (a Unicode
// code point) above bit 31, where LPARAM is 64 bits wide: the layer's own
// channel from the key to TranslateMessage.
constexpr int kTypedCharacterShift = 32;
static_assert(sizeof(LPARAM) >= 8, "the typed character rides above the 32 bits of lParam");
extern bool keyDown[256];  // as the input arrives (GetAsyncKeyState)
extern bool keySync[256];  // as of the input message last retrieved (GetKeyState)
void SetKey(int vk, bool down);
// Keyboard input is queued for the focus window as it is when the message is
// retrieved, as on the designed platform: this handle marks such messages.
inline HWND FocusTarget() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(1)); }
// The window that takes keyboard input now (focus, else the active window),
// null when none or when it is disabled.
HWND KeyboardTarget();
// Updates the synchronous key state for an input message being retrieved.
void NoteRetrieved(const MSG& m);
u32 MouseKeyFlags();
void ForgetWindow(HWND h);  // drop focus, capture, active, caret and DCs of a dying window
void DropCommonDCs(HWND h);
// A window manager or user changed a top-level window's rectangle.
void ConfigureFromBackend(HWND hwnd, const RECT& windowRect);

// Caret.
struct Caret {
    HWND hwnd = nullptr;
    int w = 0, h = 0, x = 0, y = 0;
    int hideLevel = 1;  // shown at 0
    bool blinkOn = true;
    u64 nextBlink = 0;
};
extern Caret caret;
void BlinkCaret();

// Modal state: windows disabled by a modal loop.
void ForEachWindow(void (*fn)(HWND, void*), void* ctx);
std::vector<HWND> TopLevels();

}  // namespace pel::user
