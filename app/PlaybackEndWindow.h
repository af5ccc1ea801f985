// A hidden window that carries the player's end notice from the player
// thread to the GUI thread, where the controller takes it.
#pragma once

#include "win/types.h"

class ControllerA;

class PlaybackEndWindow {
public:
    static constexpr UINT kPlaybackEnded = 0x8000 + 0x4B1;

    explicit PlaybackEndWindow(ControllerA* controller);
    ~PlaybackEndWindow();
    PlaybackEndWindow(const PlaybackEndWindow&) = delete;
    PlaybackEndWindow& operator=(const PlaybackEndWindow&) = delete;

    HWND Handle() const { return hwnd_; }

private:
    static LRESULT Proc(HWND h, UINT message, WPARAM w, LPARAM l);

    ControllerA* controller_;
    HWND hwnd_ = nullptr;
};
