// PNG images to and from pixel surfaces (0x00RRGGBB; alpha is dropped on
// reading, written as opaque). Input is treated as hostile: the declared
// size is checked against a pixel limit before anything is allocated.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Surface.h"

namespace pel {

constexpr u64 kMaxImagePixels = u64{1} << 26;

// Decodes a PNG held in memory; false (and the surface untouched) for
// damaged, truncated or oversized data.
bool DecodePng(const unsigned char* data, size_t size, Surface* out);
// Encodes a surface as a PNG; false when it cannot.
bool EncodePng(const Surface& surface, std::vector<unsigned char>* out);
// Writes a surface to a PNG file; false when it cannot.
bool WritePngFile(const Surface& surface, const std::string& path);

}  // namespace pel
