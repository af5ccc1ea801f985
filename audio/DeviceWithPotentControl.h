// A device thread whose volume follows a potentiometer of the tool bar.
#pragma once

#include "audio/PotentiometerLink.h"

class DeviceWithPotentControl {
public:
    // Links the potentiometer (when not null) to this device.
    explicit DeviceWithPotentControl(PotentiometerLink* potentiometer);
    // Unlinks the potentiometer.
    virtual ~DeviceWithPotentControl();
    DeviceWithPotentControl(const DeviceWithPotentControl&) = delete;
    DeviceWithPotentControl& operator=(const DeviceWithPotentControl&) = delete;

    // Called on the GUI thread with the potentiometer's value when the user moves it.
    virtual void SetVolume(u32 level) = 0;
    // Clears the potentiometer's device pointer (again harmless).
    void UnlinkPotentiometer();

    PotentiometerLink* potentiometer;
};
