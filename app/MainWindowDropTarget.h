// OLE for the main window's lifetime: started when it is built, with the
// window's drop target (over the frames that decide where data may drop)
// locked and registered; revoked, unlocked and OLE shut down when it goes.
// The clipboard's content put there by this window goes with it.
#pragma once

#include "win/ole.h"

class COMDropTargetDQK;
class IDragDropTarg;

class MainWindowDropTarget {
public:
    MainWindowDropTarget(HWND window, IDragDropTarg* frames);
    ~MainWindowDropTarget();
    MainWindowDropTarget(const MainWindowDropTarget&) = delete;
    MainWindowDropTarget& operator=(const MainWindowDropTarget&) = delete;

    // Whether drops reach the window (OLE started and the target
    // registered).
    bool Registered() const { return registered_; }
    COMDropTargetDQK* Target() const { return target_; }

private:
    HWND window_;
    bool oleStarted_ = false;
    bool registered_ = false;
    COMDropTargetDQK* target_ = nullptr;  // held by the lock
};
