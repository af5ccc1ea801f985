// The private side of GDI handles: what a pen, brush, font, bitmap, region
// and device context are inside the layer. Handles are pointers to these
// objects; every live object is registered, so that a stale or foreign
// handle is refused instead of followed.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Surface.h"
#include "win/gdi.h"

namespace pel {

class FontInstance;

enum class GdiKind : u8 { Pen, Brush, Font, Bitmap, Region };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    // How many DC states (current and saved) refer to the object; a
    // referenced object is not deleted.
    int references = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 0;
    COLORREF colour = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    bool hollow = false;
    COLORREF colour = 0;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTA logfont{};
    // The last realisation and the device height and width it was made for.
    FontInstance* realized = nullptr;
    LONG realizedHeight = 0;
    LONG realizedWidth = 0;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    Surface surface;
    HDC selectedInto = nullptr;  // a bitmap lives in at most one memory DC
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    RECT rect{};
};

// The state that SaveDC keeps and RestoreDC brings back.
struct DcState {
    PenObject* pen = nullptr;
    BrushObject* brush = nullptr;
    FontObject* font = nullptr;
    BitmapObject* bitmap = nullptr;  // memory DCs only
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    bool hasClip = false;
    RECT clip{};  // device units
    POINT position{0, 0};
};

struct DeviceContext {
    Surface* windowSurface = nullptr;  // window DCs: the window's back buffer
    HWND window = nullptr;
    bool memory = false;
    DcState state;
    std::vector<DcState> saved;
    bool hasSurfaceClip = false;  // the paint bracket's update rectangle
    RECT surfaceClip{};

    Surface* Target() {
        if (memory)
            return state.bitmap ? &state.bitmap->surface : nullptr;
        return windowSurface;
    }
};

// The one lock of the drawing half: every GDI call holds it.
std::recursive_mutex& GdiLock();

// Registry of live objects and device contexts.
void RegisterGdiObject(GdiObject* object);
GdiObject* LookUpGdiObject(HGDIOBJ handle);
template <class T>
T* LookUpGdi(HGDIOBJ handle, GdiKind kind) {
    GdiObject* o = LookUpGdiObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
DeviceContext* LookUpDC(HDC dc);
HDC RegisterDC(std::unique_ptr<DeviceContext> dc);
void UnregisterDC(HDC dc);

// Puts a DC into GDI's default state (stock objects, colours, modes).
void ResetDcState(DeviceContext& dc);
// Drops the references a state holds (before it is discarded).
void ReleaseDcState(DcState& state);
void ReferenceDcState(DcState& state);

// The number of live GDI objects that are not stock objects (leak checks).
size_t GdiObjectCount();
// How many deletions of a selected object were refused so far.
size_t GdiRefusedDeletions();

}  // namespace pel
