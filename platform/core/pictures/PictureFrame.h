// Where a picture lands when it is rendered: the device rectangle that its
// whole extent covers (mirrored when an extent is negative) and the device
// rectangle that may be touched (the destination, clipped by the DC).
#pragma once

#include "platform/core/GdiObjects.h"

namespace pel {

struct PictureFrame {
    // The whole picture in device pixels: its left edge at x0, its right
    // edge at x1 (x1 < x0 when mirrored); the same for y.
    i64 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    RECT clip{};  // device pixels that drawing may touch; never empty
};

// The frame of a picture of extent (hmWidth, hmHeight) HIMETRIC rendered by
// IPicture::Render's arguments. False when nothing is to be drawn (an empty
// destination or source, or everything clipped away).
bool ComputePictureFrame(DeviceContext& dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                         LONG cySrc, LONG hmWidth, LONG hmHeight, PictureFrame* frame);

// Draws an 0xAARRGGBB picture into the frame, nearest pixel, blending by
// opacity; opaque says that every pixel of the picture is opaque (a faster
// copy).
void DrawPicturePixels(Surface& target, const PictureFrame& frame, const Surface& picture, bool opaque = false);

// Whether every pixel of an 0xAARRGGBB picture is opaque.
bool AllOpaque(const Surface& picture);

}  // namespace pel
