/*
 * Finds an embedded resource by scanning the generated table for an entry matching both id and
 * type.
 */
#include "platform/core/EmbeddedResources.h"

namespace pel {

const EmbeddedResource* FindEmbeddedResource(u32 id, u32 type) {
    for (size_t i = 0; i < kEmbeddedResourceCount; ++i)
        if (kEmbeddedResourceTable[i].id == id && kEmbeddedResourceTable[i].type == type)
            return &kEmbeddedResourceTable[i];
    return nullptr;
}

}  // namespace pel
