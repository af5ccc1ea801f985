// What the document file object asks of the status bar: the file-name field
// and the size and play-time figures. The widget toolkit's status bar
// implements it.
#pragma once

#include "foundation/StringA.h"
#include "win/types.h"

class IStatusBarServices {
public:
    // Stores both figures, shows "Size: %d KB  Play time: %d sec." and repaints.
    virtual void SetSizeAndTime(u32 sizeBytes, u32 seconds) = 0;
    // Stores both figures; shows and repaints only when size / 8 changed.
    virtual void SetSizeAndTimeThrottled(u32 sizeBytes, u32 seconds) = 0;
    // Sets both figures to 0 without repainting.
    virtual void ClearFigures() = 0;
    // The file-name field's text; the field repaints.
    virtual void SetFileName(const StringA& text) = 0;
    // Repaints the whole bar.
    virtual void Paint() = 0;

protected:
    ~IStatusBarServices() = default;
};
