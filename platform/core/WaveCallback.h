// Where a wave device reports: the callback chosen when it was opened.
#pragma once

#include "win/mmsystem.h"

namespace pel {

class WaveCallback {
public:
    WaveCallback() = default;
    WaveCallback(HANDLE device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
        : device_(device), callback_(callback), instance_(instance), kind_(flags & CALLBACK_TYPEMASK) {}

    // Whether the layer can report through this kind of callback.
    static bool Supported(DWORD flags);
    void NameDevice(HANDLE device) { device_ = device; }

    // Reports one device message: CALLBACK_EVENT sets the event,
    // CALLBACK_FUNCTION calls the function, CALLBACK_NULL does nothing.
    void Notify(UINT msg, DWORD_PTR param1) const;

private:
    HANDLE device_ = nullptr;
    DWORD_PTR callback_ = 0;
    DWORD_PTR instance_ = 0;
    DWORD kind_ = CALLBACK_NULL;
};

}  // namespace pel
