// A window class registered once at start-up, and the window objects the
// editor creates from such classes. A Window keeps a pointer chosen by its
// creator in the window's user data, where the window procedure finds its
// object again.
#pragma once

#include "foundation/Rectl.h"
#include "foundation/StringA.h"
#include "win/user.h"

class WindowClass {
public:
    // Style CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, the icon resource in both
    // sizes, the system-colour brush of the index (none for 0).
    WindowClass(const char* name, WNDPROC proc, u16 iconId, int backgroundIndex, int dcKind);
    // The same with CS_SAVEBITS and the COLOR_WINDOW background.
    WindowClass(const char* name, WNDPROC proc, u16 iconId, int dcKind);
    // CS_SAVEBITS, no icon, no background.
    WindowClass(const char* name, WNDPROC proc, int dcKind);

    // 0 none, 1 a private DC for every window, 2 one DC for the class.
    int DcKind() const { return dcKind_; }
    const StringA& Name() const { return name_; }
    // The style the class was registered with.
    UINT Style() const { return style_; }

private:
    void Register(WNDPROC proc, UINT style, u16 iconId, bool icons, HBRUSH background, const char* failCode);

    int dcKind_;
    StringA name_;
    UINT style_ = 0;
};

class Window {
public:
    // An owned popup at r, given in the parent's client coordinates.
    Window(Window& parent, WindowClass& cls, DWORD style, const Rectl& r, void* userData);
    // An owned popup at the point p of the parent's client area, size 0 x 0.
    Window(Window& parent, WindowClass& cls, DWORD style, const POINT& p, void* userData);
    // A top-level window whose client area is w x h, centred over `over` and
    // kept on the desktop horizontally. It is owned by `over`, so that it
    // stays above it and a window manager places it as its dialog.
    Window(Window& over, WindowClass& cls, DWORD style, const char* title, int w, int h, void* userData);
    // The main window at r; WM_CREATE receives this object as its creation
    // parameter.
    Window(WindowClass& cls, const char* title, const Rectl& r, void* userData);
    // The main window at a saved placement: maximised, or restored to its
    // normal rectangle.
    Window(WindowClass& cls, const char* title, WINDOWPLACEMENT& placement, void* userData);
    // Wraps an existing window, which it never destroys.
    explicit Window(HWND h);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Clears the user data and destroys the window when this object made it.
    void Destroy();
    // Lets go of a window the system is already destroying (its owner went):
    // the handle is forgotten and nothing is destroyed again.
    void Forget() { window_ = nullptr; }
    // The main window's handle, taken on its WM_CREATE: CreateWindowEx has
    // not returned it yet, and the parts built there draw on it.
    void TakeHandleOnCreate(HWND h) { window_ = h; }

    HWND Handle() const { return window_; }
    bool Owned() const { return owned_ != 0; }
    WindowClass* Class() const { return windowClass_; }

    void PostClose();
    void Show();
    void SetUserData(void* v);
    void Move(i32 x, i32 y, i32 w, i32 h);
    void MoveTo(const Rectl& r);
    void MoveToInflated(const Rectl& r);
    void Resize(i32 w, i32 h);
    void SetClientSize(i32 w, i32 h);
    void GetWindowRect(Rectl& r) const;
    bool IsMaximized() const;
    bool GetPlacement(bool* maximised, Rectl& normal) const;
    // Stores v in the first extra window word (pointer-sized), then resizes
    // the window to its own size to refresh it.
    void SetExtraAndRefresh(LONG_PTR v);
    LONG_PTR GetExtra() const;
    void Enable();
    void Disable();
    // The height of the caption and the bottom border.
    i32 CaptionHeight() const;

    // The rectangle a top-level window of the style gets when its client
    // area of w x h is centred over the window rectangle `over` and kept on
    // a desktop of width desktopWidth (step 1 to 3 of the centred form).
    static Rectl CenteredRect(const RECT& over, DWORD style, int w, int h, i32 desktopWidth);

private:
    void CreateMain(WindowClass& cls, const char* title, const Rectl& r, void* userData);

    WindowClass* windowClass_ = nullptr;
    u8 owned_ = 0;
    HWND window_ = nullptr;
};
