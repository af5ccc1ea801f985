/*
 * Starts OLE for the main window and registers its drop target when built, and undoes in reverse
 * order only what succeeded when destroyed; oleStarted_, registered_ and target_ record which
 * steps to undo.
 */
#include "app/MainWindowDropTarget.h"

#include "editing/COMDropTargetDQK.h"
#include "foundation/DebugDump.h"

MainWindowDropTarget::MainWindowDropTarget(HWND window, IDragDropTarg* frames) : window_(window) {
    // A failure is not shown: the window works without the OLE clipboard
    // and drops.
    const HRESULT started = OleInitialize(nullptr);
    oleStarted_ = SUCCEEDED(started);
    if (!oleStarted_) {
        if (DebugDump::IsOpen())
            TraceLine("OleInitialize failed: %lx\n", static_cast<unsigned long>(started));
        return;
    }
    target_ = new COMDropTargetDQK(window, frames);
    // The external lock keeps the target alive from registration until the destructor's last
    // unlock releases it.
    CoLockObjectExternal(target_, TRUE, FALSE);
    const HRESULT hr = RegisterDragDrop(window, target_);
    registered_ = hr == S_OK;
    if (!registered_ && DebugDump::IsOpen())
        TraceLine("RegisterDragDrop failed: %lx\n", static_cast<unsigned long>(hr));
}

MainWindowDropTarget::~MainWindowDropTarget() {
    if (registered_)
        RevokeDragDrop(window_);
    if (target_)
        CoLockObjectExternal(target_, FALSE, TRUE);  // the last reference: it goes
    if (oleStarted_)
        OleUninitialize();
}
