// GDI objects: creation, the registry of live handles, stock objects,
// selection into device contexts and deletion.
#include "platform/core/GdiObjects.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace pel {

namespace {

// Every live object and DC is kept here, so a handle is accepted only if its pointer is present.
struct Registry {
    std::unordered_set<GdiObject*> objects;
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> dcs;
    // Counts registered objects that are not stock objects.
    size_t nonStock = 0;
    size_t refusedDeletions = 0;
};

Registry& TheRegistry() {
    static Registry* r = new Registry;  // lives for the whole process
    return *r;
}

template <class T>
T* NewObject() {
    T* o = new T;
    RegisterGdiObject(o);
    return o;
}

// RegisterGdiObject counts every new object, so the count is taken back here to leave stock
// objects out of it.
template <class T>
T* NewStock() {
    T* o = NewObject<T>();
    o->stock = true;
    --TheRegistry().nonStock;
    return o;
}

LOGFONTA MakeLogFont(int height, int weight, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // The face name is cut to fit the array and always ends with a terminator.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return lf;
}

struct StockObjects {
    // Indexed by the stock constants; slots that no stock object fills stay null, and
    // GetStockObject then returns null for them.
    GdiObject* byIndex[DEFAULT_GUI_FONT + 1] = {};
    BitmapObject* defaultBitmap = nullptr;

    StockObjects() {
        auto brush = [&](int i, COLORREF c, bool hollow = false) {
            BrushObject* b = NewStock<BrushObject>();
            b->colour = c;
            b->hollow = hollow;
            byIndex[i] = b;
        };
        brush(WHITE_BRUSH, 0xFFFFFF);
        brush(LTGRAY_BRUSH, 0xC0C0C0);
        brush(GRAY_BRUSH, 0x808080);
        brush(DKGRAY_BRUSH, 0x404040);
        brush(BLACK_BRUSH, 0x000000);
        brush(NULL_BRUSH, 0, true);
        auto pen = [&](int i, int style, COLORREF c) {
            PenObject* p = NewStock<PenObject>();
            p->style = style;
            p->colour = c;
            byIndex[i] = p;
        };
        pen(WHITE_PEN, PS_SOLID, 0xFFFFFF);
        pen(BLACK_PEN, PS_SOLID, 0x000000);
        pen(NULL_PEN, PS_NULL, 0);
        FontObject* system = NewStock<FontObject>();
        system->logfont = MakeLogFont(16, FW_BOLD, "System");
        byIndex[SYSTEM_FONT] = system;
        FontObject* gui = NewStock<FontObject>();
        gui->logfont = MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg");
        byIndex[DEFAULT_GUI_FONT] = gui;
        // Memory DCs start with this 1x1 bitmap, so a freshly reset memory DC always has a target
        // surface.
        defaultBitmap = NewStock<BitmapObject>();
        defaultBitmap->surface.Resize(1, 1);
    }
};

// Created on first use, from LookUpGdiObject, ResetDcState or GetStockObject.
StockObjects& Stock() {
    static StockObjects* s = new StockObjects;
    return *s;
}

constexpr int kSysColourCount = COLOR_INFOBK + 1;
constexpr COLORREF kSysColours[kSysColourCount] = {
    0xC8C8C8,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0xD77800,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3-D dark shadow
    0xE3E3E3,  // 3-D light
    0x000000,  // tooltip text
    0xE1FFFF,  // tooltip background
};

// References count DC states that name the object; DeleteObject refuses any object with a count
// above zero.
void AddReference(GdiObject* o) {
    if (o)
        ++o->references;
}
void DropReference(GdiObject* o) {
    if (o)
        --o->references;
}

}  // namespace

// Recursive, because locked calls call other locked calls on the same thread: CreateFontA through
// CreateFontIndirectA, SelectObject through SelectClipRgn, LoadBitmapA through
// CreateCompatibleBitmap.
std::recursive_mutex& GdiLock() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

void RegisterGdiObject(GdiObject* object) {
    Registry& r = TheRegistry();
    r.objects.insert(object);
    ++r.nonStock;
}

// The handle is only compared against the registry's set and is not followed unless it is found
// there.
GdiObject* LookUpGdiObject(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    Stock();  // stock objects exist before any handle is looked up
    Registry& r = TheRegistry();
    auto* o = static_cast<GdiObject*>(handle);
    return r.objects.count(o) ? o : nullptr;
}

DeviceContext* LookUpDC(HDC dc) {
    Registry& r = TheRegistry();
    auto it = r.dcs.find(reinterpret_cast<DeviceContext*>(dc));
    return it == r.dcs.end() ? nullptr : it->second.get();
}

// The DC's own address is its handle; the registry owns the DC until UnregisterDC erases it.
HDC RegisterDC(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* p = dc.get();
    TheRegistry().dcs.emplace(p, std::move(dc));
    return reinterpret_cast<HDC>(p);
}

void UnregisterDC(HDC handle) {
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return;
    // The current and saved states give up their references before erasing destroys the DC.
    ReleaseDcState(dc->state);
    for (DcState& s : dc->saved)
        ReleaseDcState(s);
    TheRegistry().dcs.erase(dc);
}

void ReferenceDcState(DcState& s) {
    AddReference(s.pen);
    AddReference(s.brush);
    AddReference(s.font);
    AddReference(s.bitmap);
}

void ReleaseDcState(DcState& s) {
    DropReference(s.pen);
    DropReference(s.brush);
    DropReference(s.font);
    // A bitmap stays bound to its DC until no state refers to it, so a copy in a saved state keeps
    // it from moving to another DC.
    if (s.bitmap) {
        DropReference(s.bitmap);
        if (s.bitmap->references == 0)
            s.bitmap->selectedInto = nullptr;
    }
}

// Releases every old state before installing the defaults; dc.memory must be set before this call,
// since it decides whether the default bitmap is selected.
void ResetDcState(DeviceContext& dc) {
    ReleaseDcState(dc.state);
    for (DcState& s : dc.saved)
        ReleaseDcState(s);
    dc.saved.clear();
    StockObjects& st = Stock();
    dc.state = DcState{};
    dc.state.pen = static_cast<PenObject*>(st.byIndex[BLACK_PEN]);
    dc.state.brush = static_cast<BrushObject*>(st.byIndex[WHITE_BRUSH]);
    dc.state.font = static_cast<FontObject*>(st.byIndex[SYSTEM_FONT]);
    dc.state.bitmap = dc.memory ? st.defaultBitmap : nullptr;
    ReferenceDcState(dc.state);
}

size_t GdiObjectCount() {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    return TheRegistry().nonStock;
}

size_t GdiRefusedDeletions() {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    return TheRegistry().refusedDeletions;
}

HDC CreateSurfaceDC(Surface* surface, HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto dc = std::make_unique<DeviceContext>();
    dc->windowSurface = surface;
    dc->window = hwnd;
    ResetDcState(*dc);
    return RegisterDC(std::move(dc));
}

void DestroySurfaceDC(HDC handle) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    UnregisterDC(handle);
}

void ResetSurfaceDC(HDC handle) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (DeviceContext* dc = LookUpDC(handle)) {
        ResetDcState(*dc);
        // A reset also drops the paint bracket's rectangle; the DC's own clip is cleared with the
        // state.
        dc->hasSurfaceClip = false;
    }
}

void SetSurfaceDCClip(HDC handle, const RECT* rect) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (DeviceContext* dc = LookUpDC(handle)) {
        // A null rect removes the paint bracket's rectangle.
        dc->hasSurfaceClip = rect != nullptr;
        if (rect)
            dc->surfaceClip = *rect;
    }
}

}  // namespace pel

using namespace pel;

HDC CreateCompatibleDC(HDC) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = true;
    ResetDcState(*dc);
    return RegisterDC(std::move(dc));
}

// Only memory DCs are deleted here; window DCs end through DestroySurfaceDC.
BOOL DeleteDC(HDC handle) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc || !dc->memory)
        return FALSE;
    UnregisterDC(handle);
    return TRUE;
}

int SaveDC(HDC handle) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return 0;
    // The copy takes its own references, so objects in it cannot be deleted while it is saved; the
    // new depth, counted from 1, is returned.
    dc->saved.push_back(dc->state);
    ReferenceDcState(dc->saved.back());
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative levels count back from the top: with depth 3, -1 gives 3 and -2 gives 2.
    int target = level < 0 ? depth + level + 1 : level;  // the level to return to
    if (target < 1 || target > depth)
        return FALSE;
    // A bitmap of a saved state may meanwhile sit in another DC; it cannot
    // come back then.
    const DcState& wanted = dc->saved[static_cast<size_t>(target - 1)];
    // Stock bitmaps are shared freely, so only a non-stock bitmap bound to another DC blocks the
    // restore.
    if (wanted.bitmap && !wanted.bitmap->stock && wanted.bitmap->selectedInto != handle)
        return FALSE;
    ReleaseDcState(dc->state);
    dc->state = wanted;  // takes over the saved state's references
    // Levels above the target are released; the target level itself is not, because its references
    // now belong to the current state.
    for (int i = depth - 1; i >= target; --i)
        ReleaseDcState(dc->saved[static_cast<size_t>(i)]);
    dc->saved.resize(static_cast<size_t>(target - 1));
    // Rebinds the restored bitmap, whose binding may have been cleared after the save.
    if (dc->state.bitmap && !dc->state.bitmap->stock)
        dc->state.bitmap->selectedInto = handle;
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return Stock().byIndex[index];
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    BrushObject* b = NewObject<BrushObject>();
    // The high byte of the colour is dropped.
    b->colour = colour & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(static_cast<GdiObject*>(b));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    PenObject* p = NewObject<PenObject>();
    p->style = style;
    // Negative widths become 0.
    p->width = width < 0 ? 0 : width;
    p->colour = colour & 0xFFFFFF;
    return reinterpret_cast<HPEN>(static_cast<GdiObject*>(p));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    // The pixel count is checked in 64 bits against 1 << 28; zero width or height is accepted and
    // gives an empty bitmap.
    if (width < 0 || height < 0 || static_cast<i64>(width) * height > (i64{1} << 28))
        return nullptr;
    BitmapObject* b = NewObject<BitmapObject>();
    b->surface.Resize(width, height, 0);
    return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(b));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    FontObject* f = NewObject<FontObject>();
    f->logfont = *lf;
    // Forces a terminator in case the caller's face name fills the array.
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(static_cast<GdiObject*>(f));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null face leaves the name empty, as lf is zero-initialised.
    if (face)
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirectA(&lf);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    RegionObject* r = NewObject<RegionObject>();
    // The corners are normalised: CreateRectRgn(10, 20, 0, 5) stores {0, 5, 10, 20}.
    r->rect = RECT{left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                   top < bottom ? bottom : top};
    return reinterpret_cast<HRGN>(static_cast<GdiObject*>(r));
}

int SelectClipRgn(HDC handle, HRGN region) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return ERROR;
    // A null region removes the DC's clip and reports a simple region.
    if (!region) {
        dc->state.hasClip = false;
        return SIMPLEREGION;
    }
    auto* r = LookUpGdi<RegionObject>(region, GdiKind::Region);
    if (!r)
        return ERROR;
    dc->state.hasClip = true;
    dc->state.clip = r->rect;  // a copy: the region may be deleted at once
    bool empty = r->rect.left >= r->rect.right || r->rect.top >= r->rect.bottom;
    return empty ? NULLREGION : SIMPLEREGION;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    GdiObject* o = LookUpGdiObject(object);
    if (!dc || !o)
        return nullptr;
    DcState& s = dc->state;
    // Drops the reference on the old object and adds one on the new, returning the old handle,
    // which can be null; selecting the object already in the slot leaves its count unchanged.
    auto swap = [&](auto*& slot) -> HGDIOBJ {
        using T = std::remove_reference_t<decltype(*slot)>;
        GdiObject* previous = slot;
        DropReference(previous);
        slot = static_cast<T*>(o);
        AddReference(o);
        return previous;
    };
    switch (o->kind) {
    case GdiKind::Pen:
        return swap(s.pen);
    case GdiKind::Brush:
        return swap(s.brush);
    case GdiKind::Font:
        return swap(s.font);
    case GdiKind::Region: {
        // For a region the region type is returned in place of a handle; the region is copied into
        // the clip, not kept.
        int type = SelectClipRgn(handle, reinterpret_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
    }
    case GdiKind::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        // Bitmaps can only be selected into memory DCs; window DCs draw on the window's back
        // buffer.
        if (!dc->memory)
            return nullptr;
        if (!b->stock && b->selectedInto && b->selectedInto != handle)
            return nullptr;
        BitmapObject* previous = s.bitmap;
        HGDIOBJ result = swap(s.bitmap);
        // The outgoing bitmap is unbound only when no saved state still refers to it.
        if (previous && previous != b && previous->references == 0)
            previous->selectedInto = nullptr;
        if (!b->stock)
            b->selectedInto = handle;
        return result;
    }
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

// Stock objects report success without being deleted; unknown handles give FALSE.
BOOL DeleteObject(HGDIOBJ object) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    GdiObject* o = LookUpGdiObject(object);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;  // stock objects are never deleted; the call is ignored
    Registry& r = TheRegistry();
    // A selected object stays alive; the refusal is counted for GdiRefusedDeletions and written to
    // stderr.
    if (o->references > 0) {
        ++r.refusedDeletions;
        std::fprintf(stderr, "pelmaret: DeleteObject refused: the object is selected into a device context\n");
        return FALSE;
    }
    r.objects.erase(o);
    --r.nonStock;
    delete o;
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    GdiObject* o = LookUpGdiObject(object);
    if (!o)
        return 0;
    // A null buffer asks for the size; a buffer smaller than the record gives 0 and nothing is
    // copied.
    auto give = [&](const auto& value) -> int {
        int n = static_cast<int>(sizeof value);
        if (!buffer)
            return n;
        if (size < n)
            return 0;
        std::memcpy(buffer, &value, sizeof value);
        return n;
    };
    switch (o->kind) {
    case GdiKind::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        // Surfaces hold 32-bit pixels, so a row is four bytes per pixel with no padding.
        bm.bmWidthBytes = b->surface.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        return give(bm);
    }
    case GdiKind::Pen: {
        auto* p = static_cast<PenObject*>(o);
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->colour};
        return give(lp);
    }
    case GdiKind::Brush: {
        auto* b = static_cast<BrushObject*>(o);
        LOGBRUSH lb{b->hollow ? UINT{BS_NULL} : UINT{BS_SOLID}, b->colour, 0};
        return give(lb);
    }
    case GdiKind::Font:
        return give(static_cast<FontObject*>(o)->logfont);
    // Regions have no record to return.
    case GdiKind::Region:
        return 0;
    }
    return 0;
}

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kSysColourCount)
        return 0;
    return kSysColours[index];
}

// Each brush is made once, on first request, as a stock object, so DeleteObject ignores it and it
// is left out of GdiObjectCount; the static array is guarded by the GDI lock.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColourCount)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    static BrushObject* brushes[kSysColourCount] = {};
    if (!brushes[index]) {
        brushes[index] = NewStock<BrushObject>();
        brushes[index]->colour = kSysColours[index];
    }
    return reinterpret_cast<HBRUSH>(static_cast<GdiObject*>(brushes[index]));
}
