// A frame that takes dropped data: it answers whether a window point can
// take a drop, and takes the data object dropped there.
#pragma once

#include "win/ole.h"
#include "win/types.h"

class IDragDropTarg {
public:
    // Whether a drop at the window point (x, y) would be taken.
    virtual bool CanDrop(i32 x, i32 y) = 0;
    // Takes the data dropped at the window point; false when refused.
    virtual bool Drop(i32 x, i32 y, IDataObject* data) = 0;

protected:
    ~IDragDropTarg() = default;
};
