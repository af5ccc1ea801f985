// PNG images into pixel surfaces (0x00RRGGBB, or 0xAARRGGBB when the alpha
// is kept for pictures), and surfaces into PNG images. Input is treated as
// hostile: the declared size is checked against a pixel limit before
// anything is allocated.
#pragma once

#include <vector>

#include "platform/core/Surface.h"

namespace pel {

constexpr u64 kMaxImagePixels = u64{1} << 26;

// Decodes a PNG held in memory; false (and the surface untouched) for
// damaged, truncated or oversized data. With keepAlpha the top byte of each
// pixel is its opacity (0 transparent, 255 opaque), else 0.
bool DecodePng(const unsigned char* data, size_t size, Surface* out, bool keepAlpha = false);

// The surface as an 8-bit RGB PNG image (the top byte of each pixel not
// used); false for an empty surface or when encoding fails.
bool EncodePng(const Surface& s, std::vector<unsigned char>* out);

}  // namespace pel
