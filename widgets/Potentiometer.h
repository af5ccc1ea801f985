// The tool bar's volume slider. The sound devices use two of its fields:
// the device thread linked to it and its current value.
#pragma once

#include "win/types.h"

class DeviceWithPotentControl;

class Potentiometer {
public:
    // The recorder or player that follows the slider; null while none is
    // linked. When the user moves the slider, a linked device's SetVolume is
    // called with the new value on the GUI thread.
    DeviceWithPotentControl* device = nullptr;
    // The current value, read when a device thread is built.
    u32 value = 0;
};
