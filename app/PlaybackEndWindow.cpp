/*
 * Creates a hidden popup window whose procedure hands kPlaybackEnded and its wParam to the
 * controller. The object pointer sits in the window's user data, set after creation and cleared
 * before destruction, so a message that arrives without it is dropped.
 */
#include "app/PlaybackEndWindow.h"

#include "app/ControllerA.h"
#include "win/user.h"

namespace {

const char* const kClassName = "PelmaretPlaybackEnd";

bool RegisterOnce(WNDPROC proc) {
    // The static runs the registration once per process; a failure is remembered, and no later
    // object gets a window.
    static const bool registered = [proc] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = kClassName;
        return RegisterClassExA(&wc) != 0;
    }();
    return registered;
}

}  // namespace

PlaybackEndWindow::PlaybackEndWindow(ControllerA* controller) : controller_(controller) {
    if (!RegisterOnce(&PlaybackEndWindow::Proc))
        return;
    hwnd_ = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (hwnd_)
        SetWindowLongA(hwnd_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PlaybackEndWindow::~PlaybackEndWindow() {
    if (!hwnd_)
        return;
    SetWindowLongA(hwnd_, GWL_USERDATA, 0);
    DestroyWindow(hwnd_);
}

LRESULT PlaybackEndWindow::Proc(HWND h, UINT message, WPARAM w, LPARAM l) {
    if (message == kPlaybackEnded) {
        if (auto* self = reinterpret_cast<PlaybackEndWindow*>(GetWindowLongA(h, GWL_USERDATA)))
            self->controller_->OnPlaybackEnded(w);
        return 0;
    }
    return DefWindowProcA(h, message, w, l);
}
