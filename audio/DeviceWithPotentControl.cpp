/*
 * Keeps the potentiometer's device back-pointer set while this device lives and clears it when the
 * device is destroyed.
 */
#include "audio/DeviceWithPotentControl.h"

DeviceWithPotentControl::DeviceWithPotentControl(PotentiometerLink* p) : potentiometer(p) {
    if (potentiometer)
        potentiometer->device = this;
}

DeviceWithPotentControl::~DeviceWithPotentControl() { UnlinkPotentiometer(); }

void DeviceWithPotentControl::UnlinkPotentiometer() {
    // Clears only a pointer that still names this device, so another device's link is left intact.
    if (potentiometer && potentiometer->device == this)
        potentiometer->device = nullptr;
}
