/*
 * Decides which callback kinds a wave device accepts and delivers each device message through the
 * kind chosen at open.
 */
#include "platform/core/WaveCallback.h"

#include "win/kernel.h"

namespace pel {

bool WaveCallback::Supported(DWORD flags) {
    DWORD kind = flags & CALLBACK_TYPEMASK;
    return kind == CALLBACK_NULL || kind == CALLBACK_EVENT || kind == CALLBACK_FUNCTION;
}

void WaveCallback::Notify(UINT msg, DWORD_PTR param1) const {
    switch (kind_) {
    case CALLBACK_EVENT:
        if (callback_)
            SetEvent(reinterpret_cast<HANDLE>(callback_));
        break;
    case CALLBACK_FUNCTION:
        // The device handle, message, instance value and param1 are passed; the last argument here
        // is 0.
        if (callback_)
            reinterpret_cast<LPWAVECALLBACK>(callback_)(device_, msg, instance_, param1, 0);
        break;
    default:
        break;
    }
}

}  // namespace pel
