// Unnamed events, auto-reset or manual-reset.
#include "platform/core/Waitable.h"
#include "win/kernel.h"

namespace {

// Its state is read and consumed through the two Locked hooks of Waitable; Set and Reset change it
// under the object's mutex.
class EventObject final : public pel::Waitable {
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    void Set() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
        // An auto-reset event releases one waiter; the others keep waiting.
        if (manualReset_)
            changed_.notify_all();
        else
            changed_.notify_one();
    }
    // Nobody is woken: waiters wait only for the state to become true.
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = false;
    }

private:
    bool IsSignalledLocked() const override { return signalled_; }
    // An auto-reset event clears itself as a waiter takes it, so one Set lets one wait through; a
    // manual-reset one stays signalled until ResetEvent.
    void OnReleasedLocked() override {
        if (!manualReset_)
            signalled_ = false;
    }

    const bool manualReset_;
    bool signalled_;
};

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    if (name) {
        // Named events are shared between processes on Windows; nothing here
        // needs them.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Any nonzero BOOL counts as TRUE.
    return pel::HandleFrom(new EventObject(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    // A null from HandleAs fails with ERROR_INVALID_HANDLE and changes no state.
    EventObject* e = pel::HandleAs<EventObject>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    EventObject* e = pel::HandleAs<EventObject>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->Reset();
    return TRUE;
}
