// Painting of a frame: all of it, or the part inside a clip rectangle given
// in window pixels.
#pragma once

class Rectl;

class IPaintable {
public:
    virtual void Paint() = 0;
    virtual void PaintRect(const Rectl& clip) = 0;

protected:
    ~IPaintable() = default;
};
