// The headless backend's test interface: scripted input, the virtual clock,
// answers for message boxes and dialogs, and PNG dumps of windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Surface.h"
#include "win/user.h"

namespace pel::headless {

// The desktop size (default 1920 x 1200).
void SetDesktopSize(int w, int h);

// The virtual clock of message times and timers; it moves only when a test
// advances it.
u64 Now();
void AdvanceClock(u64 ms);

// Scripted input, posted as the display would deliver it. Positions are
// client coordinates of the window given (a child window's input reaches the
// child through its top-level window, as on the screen).
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, int button = 0);  // 0 left, 1 right, 2 middle
void MouseUp(HWND hwnd, int x, int y, int button = 0);
void Click(HWND hwnd, int x, int y);
void Wheel(HWND hwnd, int x, int y, int notches);
// The pointer leaves the window's client area: for the frame or another
// program's window, or (into) for another window of this program.
void MouseLeave(HWND hwnd, HWND into = nullptr);
// Another program takes the desktop's keyboard, and this program gets it
// back (window: the top-level window that gets it, if any).
void ActivateOtherProgram();
void ActivateThisProgram(HWND window = nullptr);
// A key press and release; ch is the character it types (a Unicode code
// point, 0: none).
void KeyDown(int vk, char32_t ch = 0);
void KeyUp(int vk);
void KeyPress(int vk, char32_t ch = 0);
// Types printable ANSI text into the focus window, key by key.
void Type(const char* text);
// Sets the state of a key (VK_SHIFT, VK_CONTROL ...) without a message.
void SetKeyState(int vk, bool down);
// The window manager's close request and a user's move or resize.
void CloseRequest(HWND hwnd);
void Configure(HWND hwnd, const RECT& windowRect);

// Message boxes and dialogs. Every box shown is logged. The next modal
// window (message box or dialog) takes the first queued answer: either a
// plain result (the box ends at once with it, after being shown) or an
// action run with the modal window once it is shown, which drives it with
// scripted input. With nothing queued a modal window ends at once with
// IDCANCEL (IDOK for a box with only OK) and is logged as unanswered.
struct ModalRecord {
    std::string caption;
    std::string text;   // message boxes: the message as shown, UTF-8; dialogs: empty
    UINT type = 0;      // message boxes: the MB_ flags; dialogs: 0
    HWND owner = nullptr;
    bool dialog = false;
    bool answered = false;
    INT_PTR result = 0;
};
void PushAnswer(INT_PTR result);
void PushAction(std::function<void(HWND modal)> action);
const std::vector<ModalRecord>& ModalLog();
void ClearModal();  // forgets the log and every queued answer

// Dispatches every queued message (input, posted, paint; timers that are
// due) until the queue is empty; returns the count dispatched. Stops early
// at WM_QUIT, which stays queued.
int Pump();

// What the screen shows of a top-level window: what was presented of it,
// which the message loop brings up to date with its surface at each idle
// turn (empty before the first). False on a stale handle.
bool PresentedImage(HWND hwnd, Surface& out);
// Whether the message loop was woken (by another thread's drawing or post)
// since it last waited or since the last call; forgets the wake.
bool TakeWake();

// PNG dumps of the image a window holds (its surface with its child windows
// and the caret, as presenting composes it, whether presented yet or not) or
// of any surface. False on a stale handle or a write failure.
bool WriteWindowPng(HWND hwnd, const char* path);
bool WritePng(const Surface& s, const char* path);
// A GDI bitmap (CreateCompatibleBitmap and friends); false for a handle that
// is no bitmap.
bool WriteBitmapPng(HBITMAP bitmap, const char* path);
bool ReadPng(const char* path, Surface& out);

}  // namespace pel::headless

namespace pel::headless {

// ---- pop-up menus (TrackPopupMenuEx)
// Every menu shown is logged with its items as they were shown. The next
// menu takes the first queued answer: a command (its item is clicked, which
// chooses it when it is enabled) or an action run with the menu's window
// once it is shown, which drives it with scripted input. With nothing
// queued a menu closes at once with no choice and is logged as unanswered.
struct MenuItemRecord {
    UINT id = 0;
    std::string text;
    UINT state = 0;  // MFS_ flags
    bool separator = false;
};
struct MenuRecord {
    HWND owner = nullptr;
    RECT window{};  // the pop-up's window rectangle on the screen
    std::vector<MenuItemRecord> items;
    UINT chosen = 0;
    bool answered = false;
};
void PushMenuCommand(UINT command);
void PushMenuAction(std::function<void(HWND popup)> action);
const std::vector<MenuRecord>& MenuLog();
void ClearMenus();  // forgets the log and every queued answer

// ---- the clipboard of another program
struct ClipBlock {
    UINT format;
    std::vector<u8> bytes;
};
// Another program takes the clipboard with these blocks (this program's
// own content is released).
void SetForeignClipboard(std::vector<ClipBlock> blocks);
// The clipboard becomes empty.
void EmptyForeignClipboard();

// ---- drags
// The next drag (DoDragDrop) runs this action once it has started: it
// posts the drag's input (moves, button release, keys). A drag whose input
// runs out ends as cancelled.
void PushDragAction(std::function<void()> action);
// Another program's window that takes drops, over a screen rectangle above
// this program's windows: it takes the effects given (DROPEFFECT_COPY
// and/or DROPEFFECT_MOVE, choosing copy when Ctrl is held, else move), and
// on a drop reads every format offered. Returns its number.
int AddForeignDropSite(RECT screen, DWORD takes);
struct ForeignDropRecord {
    bool entered = false;
    bool dropped = false;
    DWORD effect = 0;              // the effect it took on the drop
    std::vector<ClipBlock> blocks;  // what it read on the drop
};
const ForeignDropRecord& ForeignDropSite(int site);
void ClearForeignDropSites();

// Another program dragging data (blocks, or a list of file paths) over a
// top-level window of this program. Points are client points of that window.
class OtherProgramDrag {
public:
    OtherProgramDrag(HWND top, std::vector<ClipBlock> blocks, std::vector<std::string> files = {});
    ~OtherProgramDrag();
    OtherProgramDrag(const OtherProgramDrag&) = delete;
    OtherProgramDrag& operator=(const OtherProgramDrag&) = delete;
    DWORD Over(int x, int y, DWORD keys, DWORD okEffects);
    void Leave();
    DWORD Drop(int x, int y, DWORD keys, DWORD okEffects);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace pel::headless
