// The program's own resources (images, dialog templates, other data), kept
// under resources/ and embedded into the program at build time with their
// numeric ids (see resources/resources.txt). Resource types keep their
// Windows numbers.
#pragma once

#include <cstddef>

#include "win/types.h"

namespace pel {

constexpr u32 kResourceTypeBitmap = 2;
// A menu template (text, see LoadMenuA).
constexpr u32 kResourceTypeMenu = 4;
constexpr u32 kResourceTypeDialog = 5;
constexpr u32 kResourceTypeRawData = 10;
// The named type "BINARY" (program data loaded with FindResourceA).
constexpr u32 kResourceTypeBinary = 256;

struct EmbeddedResource {
    u32 id;
    u32 type;
    const unsigned char* data;
    size_t size;
};

// The resource of that id and type, or null when the program has none.
const EmbeddedResource* FindEmbeddedResource(u32 id, u32 type);

// The generated table (kEmbeddedResourceCount entries plus an end marker).
extern const EmbeddedResource kEmbeddedResourceTable[];
extern const size_t kEmbeddedResourceCount;

}  // namespace pel
