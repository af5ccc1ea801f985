// What a sound device thread knows of the volume slider that follows it:
// the device linked to the slider and the slider's current value. The
// tool bar's slider (widgets/Potentiometer.h) derives from this.
#pragma once

#include "win/types.h"

class DeviceWithPotentControl;

class PotentiometerLink {
public:
    // The recorder or player that follows the slider; null while none is
    // linked. When the user moves the slider, a linked device's SetVolume is
    // called with the new value on the GUI thread.
    DeviceWithPotentControl* device = nullptr;
    // The current value, read when a device thread is built.
    i32 value = 0;

protected:
    ~PotentiometerLink() = default;
};

// A slider value alone, for a device built without the tool bar.
class PotentiometerValue final : public PotentiometerLink {};
