// Bitmaps from the program's embedded resources.
#include "platform/core/EmbeddedResources.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/PngCodec.h"

using namespace pel;

// Finds the bitmap resource by integer id, decodes its PNG, then creates an empty registered
// bitmap and moves the decoded pixels into it under the GDI lock; a missing resource or a failed
// decode gives null.
HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    auto id = reinterpret_cast<uintptr_t>(name);
    if (id == 0 || id > 0xFFFF)
        return nullptr;  // only integer resource ids exist
    const EmbeddedResource* r = FindEmbeddedResource(static_cast<u32>(id), kResourceTypeBitmap);
    if (!r)
        return nullptr;
    Surface s;
    if (!DecodePng(r->data, r->size, &s))
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 0, 0);
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (auto* b = LookUpGdi<BitmapObject>(bitmap, GdiKind::Bitmap))
        b->surface = std::move(s);
    return bitmap;
}
