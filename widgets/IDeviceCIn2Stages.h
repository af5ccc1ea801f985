// The controller's two-stage command interface: a menu item stages its
// command code while its popup is open, and the code runs once the popup is
// gone.
#pragma once

#include "win/types.h"

class IDeviceCIn2Stages {
public:
    // Remembers a command code.
    virtual void StageMenuCommand(u32 code) = 0;
    // Takes the remembered code, resets it to 0 and runs its command (0
    // runs nothing).
    virtual void RunPendingMenuCommand() = 0;

protected:
    ~IDeviceCIn2Stages() = default;
};
