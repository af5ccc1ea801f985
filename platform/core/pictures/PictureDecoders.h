// Decoders of the raster picture formats into surfaces whose pixels carry
// their opacity in the top byte (0xAARRGGBB: 0 transparent, 255 opaque).
// Every decoder treats its bytes as hostile: sizes are checked against the
// bytes present and against the pixel limit before anything is allocated,
// and damaged or truncated data gives false with the surface untouched.
#pragma once

#include <cstddef>

#include "platform/core/PngCodec.h"
#include "platform/core/Surface.h"

namespace pel {

constexpr u32 kOpaque = 0xFF000000u;

// The pixel limit of one picture on this thread: kMaxImagePixels, or the
// lower limit of the pixel budget it runs (see OleBeginPicturePixelBudget).
u64 PicturePixelLimit();

// True when a picture of w x h pixels may be allocated (both at least 1, the
// product within the pixel limit and within what is left of this thread's
// pixel budget, if it runs one, which then takes them).
bool PictureSizeAllowed(u64 w, u64 h);

// This thread's pixel budget (see OleBeginPicturePixelBudget): the size
// of the first picture it refused since the last ForgetRefusal, if any.
bool PictureRefusedForBudget(u64* w, u64* h);
void ForgetRefusal();
// Counts a picture not decoded whole for the budget.
void CountBudgetRefusal();

// A BMP file (file header, then a device-independent bitmap).
bool DecodeBmp(const u8* data, size_t size, Surface* out);

// A device-independent bitmap: its header, colour table and bits. bitsOffset
// is where the bits start, counted from the header; 0 means right after the
// colour table. With iconMasks the height is that of the colour image and
// its AND mask together, as icons store it, and the mask makes pixels
// transparent.
bool DecodeDib(const u8* dib, size_t size, size_t bitsOffset, bool iconMasks, Surface* out);

// An icon file: the largest image of the best colour depth (DIB or PNG).
bool DecodeIco(const u8* data, size_t size, Surface* out);

// The first image of a GIF over its logical screen; the transparent colour
// and the screen outside the image are transparent.
bool DecodeGif(const u8* data, size_t size, Surface* out);

// A JPEG (greyscale, colour or CMYK); a file that ends early is refused.
bool DecodeJpeg(const u8* data, size_t size, Surface* out);

}  // namespace pel
