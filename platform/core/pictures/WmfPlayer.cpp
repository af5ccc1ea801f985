/*
 * Loads a placeable metafile (a placeable header, a standard header, then records) once, and
 * replays its records into a DC on each render. WmfPicture::Load checks both headers, copies the
 * record bytes, decodes each embedded DIB and lists the records up to the end record. Play resets
 * the DC's mapping and clip to the frame, selects default objects and hands each record to a
 * Player. Player maps logical coordinates through the window origin and extent onto the frame,
 * keeps the object table that records index, and deletes the GDI objects it created when
 * destroyed. Play restores the DC first, so none of them stays selected.
 */
#include "platform/core/pictures/WmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/GdiMapping.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/pictures/PictureDecoders.h"

namespace pel {

namespace {

// The little-endian word at the start of a placeable metafile.
constexpr u32 kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
// Bounds the SaveDC stack. Saves past it are ignored, and so are restores beyond what was saved.
constexpr size_t kMaxSavedStates = 64;

// Record functions.
enum : u16 {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kCreatePalette = 0x00F7,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// Parameters of one record; reads past the end give 0 (callers check sizes).
struct Params {
    // p points at the record's parameter words, and n is their byte count.
    const u8* p;
    size_t n;
    bool Has(size_t bytes) const { return n >= bytes; }
    // Word i is bytes 2i and 2i+1. For example, with n = 5, S(1) is read but S(2) gives 0.
    i16 S(size_t word) const { return 2 * word + 2 <= n ? LeI16(p + 2 * word) : 0; }
    u16 U(size_t word) const { return 2 * word + 2 <= n ? Le16(p + 2 * word) : 0; }
    // Two words as one 32-bit value, the low word first, as colours and raster operations are
    // stored.
    u32 L(size_t word) const { return 2 * word + 4 <= n ? Le32(p + 2 * word) : 0; }
};

// The parameter bytes at which a DIB record's bitmap starts, or 0 for a
// record without one.
size_t DibOffset(u16 function, size_t size) {
    switch (function) {
    case kStretchDib:
        // Each offset lies past the record's fixed parameter words. A record too short to hold
        // bitmap bytes there gets 0, which no real offset equals.
        return size > 22 ? 22 : 0;
    case kDibStretchBlt:
        return size > 22 ? 20 : 0;
    case kDibBitBlt:
        return size > 18 ? 16 : 0;
    default:
        return 0;
    }
}

// Other marks objects without a counterpart here; they take a slot so that later indices still
// line up.
enum class SlotKind : u8 { Free, Pen, Brush, Font, Other };

struct Slot {
    SlotKind kind = SlotKind::Free;
    HGDIOBJ handle = nullptr;
};

// The window origin and extent in logical units, which X, Y and Length map onto the frame.
struct MappingState {
    i64 orgX, orgY, extX, extY;
};

class Player {
public:
    Player(HDC dc, const PictureFrame& f, const RECT& bounds, u16 slots,
           const std::vector<std::unique_ptr<Surface>>& bitmaps)
        : dc_(dc), f_(f), bitmaps_(bitmaps), slotCount_(slots) {
        // The placeable bounds are the initial window. For example, bounds (0,0)-(1000,500) map
        // logical x from 0 to 1000 onto x0 to x1.
        m_ = MappingState{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    ~Player() {
        // Deletes only the handles it created. Play restores the DC before this runs, so none of
        // them is still selected.
        for (HGDIOBJ h : created_)
            DeleteObject(h);
    }

    void Play(u16 function, const Params& a, i32 bitmap);

private:
    // Example: frame x0 = 10 and x1 = 110 with orgX 0 and extX 1000 map logical x 500 to 10 + 500
    // * 100 / 1000 = 60.
    i32 X(i64 lx) const { return Map(f_.x0, f_.x1, lx - m_.orgX, m_.extX); }
    i32 Y(i64 ly) const { return Map(f_.y0, f_.y1, ly - m_.orgY, m_.extY); }
    // Scales a width or height by the frame span over the extent, as a non-negative length capped
    // at 0x10000. For example, a pen width of 20 at extent 1000 over 100 pixels gives 2.
    i32 Length(i64 v, bool vertical) const {
        i64 span = vertical ? f_.y1 - f_.y0 : f_.x1 - f_.x0, ext = vertical ? m_.extY : m_.extX;
        i64 r = ext ? v * span / ext : 0;
        return static_cast<i32>(std::clamp<i64>(r < 0 ? -r : r, 0, 0x10000));
    }
    // Device coordinates are kept within 27 bits (as the system's drawing
    // calls are), so that the difference of any two stays exact in i32.
    static constexpr i64 kDeviceLimit = i64{1} << 27;
    static i32 Map(i64 a0, i64 a1, i64 v, i64 ext) {
        if (ext == 0)
            return static_cast<i32>(std::clamp<i64>(a0, -kDeviceLimit, kDeviceLimit));
        i64 r = a0 + v * (a1 - a0) / ext;
        return static_cast<i32>(std::clamp<i64>(r, -kDeviceLimit, kDeviceLimit));
    }
    // Takes the lowest free slot; owned handles are deleted after the replay.
    void Create(SlotKind kind, HGDIOBJ handle, bool owned = true) {
        // Owned handles are recorded even when no slot is left, so they are still deleted.
        if (handle && owned)
            created_.push_back(handle);
        // The lowest free slot is reused first, so an index freed by DeleteObject is the next one
        // taken.
        for (Slot& s : slots_)
            if (s.kind == SlotKind::Free) {
                s = Slot{kind, handle};
                return;
            }
        // Slots grow only up to the header's count.
        if (slots_.size() < slotCount_)
            slots_.push_back(Slot{kind, handle});
        // Else no free slot: the metafile claimed fewer objects than it makes.
    }
    void Polygon(const Params& a, size_t count);
    void DrawBitmap(const Surface& bitmap, i32 xd, i32 yd, i32 wd, i32 hd, i32 xs, i32 ys, i32 ws, i32 hs);

    HDC dc_;
    const PictureFrame& f_;
    const std::vector<std::unique_ptr<Surface>>& bitmaps_;
    // The slots in use so far, of the slotCount_ the header claims (up to
    // 65535, mostly never used): those past the end are free.
    std::vector<Slot> slots_;
    size_t slotCount_;
    // The handles the replay owns and deletes.
    std::vector<HGDIOBJ> created_;
    // Each entry is paired with one SaveDC call, so RestoreDc pops both together.
    std::vector<MappingState> saved_;
    MappingState m_;
};

// Fills the polygon even-odd with the current brush, then outlines it with the current pen,
// closing back to the first point.
void Player::Polygon(const Params& a, size_t count) {
    // X and Y keep points within the device range; the edges are worked
    // out in double all the same.
    std::vector<POINT> pts(count);
    for (size_t i = 0; i < count; ++i)
        pts[i] = POINT{X(a.S(1 + 2 * i)), Y(a.S(2 + 2 * i))};
    HGDIOBJ brush = GetCurrentObject(dc_, OBJ_BRUSH);
    LOGBRUSH lb{};
    // A fill needs at least three points and a brush whose style is not BS_NULL.
    if (count >= 3 && GetObjectA(brush, sizeof lb, &lb) && lb.lbStyle != BS_NULL) {
        // Even-odd fill, row by row at pixel centres, within the clip.
        i32 top = f_.clip.bottom, bottom = f_.clip.top;
        for (const POINT& p : pts) {
            top = std::min<i32>(top, p.y);
            bottom = std::max<i32>(bottom, p.y);
        }
        top = std::max<i32>(top, f_.clip.top);
        bottom = std::min<i32>(bottom, f_.clip.bottom);
        std::vector<double> xs;
        for (i32 y = top; y < bottom; ++y) {
            double cy = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < count; ++i) {
                const POINT& p = pts[i];
                const POINT& q = pts[(i + 1) % count];
                // Counts an edge only where it crosses the centre line. A vertex on the line
                // counts once, and a horizontal edge never does, so its division never runs.
                if ((p.y <= cy) != (q.y <= cy))
                    xs.push_back(p.x + (cy - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Covers pixels whose centres lie within the crossing pair. For example, crossings
                // at 2.3 and 5.7 give ceil(1.8) = 2 to ceil(5.2) = 6, which is pixels 2 to 5.
                RECT r{static_cast<LONG>(std::ceil(xs[i] - 0.5)), y, static_cast<LONG>(std::ceil(xs[i + 1] - 0.5)), y + 1};
                FillRect(dc_, &r, static_cast<HBRUSH>(brush));
            }
        }
    }
    // The outline comes after the fill, so it stays on top.
    if (count >= 2) {
        MoveToEx(dc_, pts[0].x, pts[0].y, nullptr);
        for (size_t i = 1; i < count; ++i)
            LineTo(dc_, pts[i].x, pts[i].y);
        LineTo(dc_, pts[0].x, pts[0].y);
    }
}

// xd, yd, wd and hd are the logical destination; xs, ys, ws and hs are the source rectangle in
// bitmap pixels.
void Player::DrawBitmap(const Surface& bitmap, i32 xd, i32 yd, i32 wd, i32 hd, i32 xs, i32 ys, i32 ws, i32 hs) {
    if (ws == 0 || hs == 0 || wd == 0 || hd == 0)
        return;
    // The destination corners in device pixels; a negative size flips the bitmap.
    i64 dx0 = X(xd), dx1 = X(i64{xd} + wd), dy0 = Y(yd), dy1 = Y(i64{yd} + hd);
    if (dx0 == dx1 || dy0 == dy1)
        return;
    PictureFrame g;
    // The whole bitmap's frame such that the source part lands on the destination.
    g.x0 = dx0 + (0 - i64{xs}) * (dx1 - dx0) / ws;
    g.x1 = dx0 + (i64{bitmap.width} - xs) * (dx1 - dx0) / ws;
    g.y0 = dy0 + (0 - i64{ys}) * (dy1 - dy0) / hs;
    g.y1 = dy0 + (i64{bitmap.height} - ys) * (dy1 - dy0) / hs;
    if (g.x0 == g.x1 || g.y0 == g.y1)
        return;
    // Clipped to the destination rectangle, so the parts of the bitmap outside the source
    // rectangle are not drawn.
    RECT d{static_cast<LONG>(std::min(dx0, dx1)), static_cast<LONG>(std::min(dy0, dy1)),
           static_cast<LONG>(std::max(dx0, dx1)), static_cast<LONG>(std::max(dy0, dy1))};
    g.clip = Intersect(d, f_.clip);
    if (IsEmpty(g.clip))
        return;
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(dc_);
    Surface* target = dc ? dc->Target() : nullptr;
    // opaque defaults to false, so every pixel goes through the blending path.
    if (target)
        DrawPicturePixels(*target, g, bitmap);
}

void Player::Play(u16 function, const Params& a, i32 bitmap) {
    switch (function) {
    case kSetWindowOrg:
        if (a.Has(4)) {
            // Parameters are stored last first: y at word 0, then x at word 1.
            m_.orgY = a.S(0);
            m_.orgX = a.S(1);
        }
        break;
    case kSetWindowExt:
        // Zero extents are ignored, which keeps the X, Y and Length divisors non-zero.
        if (a.Has(4) && a.S(0) != 0 && a.S(1) != 0) {
            m_.extY = a.S(0);
            m_.extX = a.S(1);
        }
        break;
    case kSaveDc:
        // The mapping and the DC are saved together, so restores stay paired.
        if (saved_.size() < kMaxSavedStates) {
            saved_.push_back(m_);
            SaveDC(dc_);
        }
        break;
    case kRestoreDc:
        if (!saved_.empty()) {
            m_ = saved_.back();
            saved_.pop_back();
            RestoreDC(dc_, -1);
        }
        break;
    case kSetBkColor:
        // The top byte of the stored colour is dropped.
        if (a.Has(4))
            SetBkColor(dc_, a.L(0) & 0xFFFFFF);
        break;
    case kSetTextColor:
        if (a.Has(4))
            SetTextColor(dc_, a.L(0) & 0xFFFFFF);
        break;
    case kSetBkMode:
        // Only the two known modes are applied.
        if (a.Has(2) && (a.U(0) == TRANSPARENT || a.U(0) == OPAQUE))
            SetBkMode(dc_, a.U(0));
        break;
    case kSetTextAlign:
        // Flags outside these three are dropped.
        if (a.Has(2))
            SetTextAlign(dc_, a.U(0) & (TA_UPDATECP | TA_CENTER | TA_BASELINE));
        break;
    case kCreatePenIndirect:
        if (a.Has(10)) {
            // The low four bits hold the style; anything above PS_NULL is drawn as solid.
            int style = a.U(0) & 0x0F;
            if (style > PS_NULL)
                style = PS_SOLID;
            // The width is at word 1, scaled horizontally; the colour is at words 3 and 4.
            Create(SlotKind::Pen, CreatePen(style, Length(a.S(1), false), a.L(3) & 0xFFFFFF));
        }
        break;
    case kCreateBrushIndirect:
        if (a.Has(8))
            {
            // The stock null brush is not owned, so it is never deleted.
            if (a.U(0) == BS_NULL)
                Create(SlotKind::Brush, GetStockObject(NULL_BRUSH), false);
            else
                Create(SlotKind::Brush, CreateSolidBrush(a.L(1) & 0xFFFFFF));
        }
        break;
    case kCreateFontIndirect:
        if (a.Has(18)) {
            LOGFONTA lf{};
            // A negative height stays negative after scaling by the vertical length.
            lf.lfHeight = a.S(0) < 0 ? -Length(-a.S(0), true) : Length(a.S(0), true);
            lf.lfWidth = Length(a.S(1), false);
            lf.lfWeight = a.S(4);
            // The byte fields start at byte 10, after five words, within the 18 bytes that Has
            // checked.
            lf.lfItalic = a.p[10];
            lf.lfUnderline = a.p[11];
            lf.lfStrikeOut = a.p[12];
            lf.lfCharSet = a.p[13];
            lf.lfPitchAndFamily = a.p[17];
            // At most LF_FACESIZE - 1 bytes are copied into the zeroed array, so the face name
            // stays terminated.
            size_t faceBytes = std::min<size_t>(a.n - 18, LF_FACESIZE - 1);
            std::memcpy(lf.lfFaceName, a.p + 18, faceBytes);
            Create(SlotKind::Font, CreateFontIndirectA(&lf));
        }
        break;
    case kCreatePalette:
    case kCreateRegion:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
        // These take a slot with a null handle, keeping later indices in line; SelectObject skips
        // them.
        Create(SlotKind::Other, nullptr);
        break;
    case kSelectObject:
        // A null handle (a placeholder or freed slot) is never selected.
        if (a.Has(2) && a.U(0) < slots_.size() && slots_[a.U(0)].handle)
            SelectObject(dc_, slots_[a.U(0)].handle);
        break;
    case kDeleteObject:
        // The object stays alive (selected objects cannot be deleted) until
        // the replay ends; its slot is free for the next one.
        if (a.Has(2) && a.U(0) < slots_.size())
            slots_[a.U(0)] = Slot{};
        break;
    case kMoveTo:
        if (a.Has(4))
            MoveToEx(dc_, X(a.S(1)), Y(a.S(0)), nullptr);
        break;
    case kLineTo:
        if (a.Has(4))
            LineTo(dc_, X(a.S(1)), Y(a.S(0)));
        break;
    case kRectangle:
        if (a.Has(8)) {
            // Stored as bottom, right, top and left; the box is normalised, so mirrored frames
            // still fill.
            i32 l = X(a.S(3)), t = Y(a.S(2)), r = X(a.S(1)), b = Y(a.S(0));
            RECT box{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
            HGDIOBJ brush = GetCurrentObject(dc_, OBJ_BRUSH);
            LOGBRUSH lb{};
            if (GetObjectA(brush, sizeof lb, &lb) && lb.lbStyle != BS_NULL)
                FillRect(dc_, &box, static_cast<HBRUSH>(brush));
            // The outline runs along the box's inner edge pixels.
            if (box.right - box.left > 0 && box.bottom - box.top > 0) {
                MoveToEx(dc_, box.left, box.top, nullptr);
                LineTo(dc_, box.right - 1, box.top);
                LineTo(dc_, box.right - 1, box.bottom - 1);
                LineTo(dc_, box.left, box.bottom - 1);
                LineTo(dc_, box.left, box.top);
            }
        }
        break;
    case kPolyline:
    case kPolygon: {
        // Word 0 is the point count; each point takes 4 bytes after it.
        size_t count = a.Has(2) && a.S(0) > 0 ? static_cast<size_t>(a.S(0)) : 0;
        if (!count || !a.Has(2 + 4 * count))
            break;
        if (function == kPolygon) {
            Polygon(a, count);
        } else {
            MoveToEx(dc_, X(a.S(1)), Y(a.S(2)), nullptr);
            for (size_t i = 1; i < count; ++i)
                LineTo(dc_, X(a.S(1 + 2 * i)), Y(a.S(2 + 2 * i)));
        }
        break;
    }
    case kSetPixel:
        if (a.Has(8))
            SetPixel(dc_, X(a.S(3)), Y(a.S(2)), a.L(0) & 0xFFFFFF);
        break;
    case kPatBlt:
        if (a.Has(12)) {
            // Stored as the raster operation, then height, width, y and x. Min and abs turn
            // negative sizes into a top-left corner and positive extent.
            i32 x0 = X(a.S(5)), y0 = Y(a.S(4)), x1 = X(i64{a.S(5)} + a.S(3)), y1 = Y(i64{a.S(4)} + a.S(2));
            PatBlt(dc_, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0), a.L(0));
        }
        break;
    case kTextOut: {
        size_t count = a.Has(2) && a.S(0) > 0 ? static_cast<size_t>(a.S(0)) : 0;
        // The string is padded to an even byte count. For example, 5 characters take 6 bytes, so y
        // is at word 4 and x at word 5.
        size_t padded = (count + 1) & ~size_t{1};
        if (!count || !a.Has(2 + padded + 4))
            break;
        size_t at = (2 + padded) / 2;
        TextOutA(dc_, X(a.S(at + 1)), Y(a.S(at)), reinterpret_cast<const char*>(a.p + 2), static_cast<int>(count));
        break;
    }
    case kExtTextOut: {
        if (!a.Has(8) || a.S(2) <= 0)
            break;
        size_t count = static_cast<size_t>(a.S(2));
        UINT options = a.U(3);
        // With ETO_OPAQUE or ETO_CLIPPED, a rectangle of four words comes before the string,
        // moving it from byte 8 to byte 16.
        size_t text = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? 16 : 8;
        if (!a.Has(text + count))
            break;
        RECT box{};
        const RECT* rect = nullptr;
        if (text == 16) {
            i32 l = X(a.S(4)), t = Y(a.S(5)), r = X(a.S(6)), b = Y(a.S(7));
            box = RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
            rect = &box;
        }
        ExtTextOutA(dc_, X(a.S(1)), Y(a.S(0)), options & (ETO_OPAQUE | ETO_CLIPPED), rect,
                    reinterpret_cast<const char*>(a.p + text), static_cast<UINT>(count), nullptr);
        break;
    }
    case kStretchDib:
    case kDibStretchBlt:
    case kDibBitBlt: {
        // Only SRCCOPY is drawn, and only for records whose DIB was decoded in Load.
        if (bitmap < 0 || bitmaps_[static_cast<size_t>(bitmap)] == nullptr || a.L(0) != SRCCOPY)
            break;
        const Surface& b = *bitmaps_[static_cast<size_t>(bitmap)];
        if (function == kDibBitBlt)
            DrawBitmap(b, a.S(7), a.S(6), a.S(5), a.S(4), a.S(3), a.S(2), a.S(5), a.S(4));
        else {
            size_t k = function == kStretchDib ? 3 : 2;  // after the colour usage word
            DrawBitmap(b, a.S(k + 7), a.S(k + 6), a.S(k + 5), a.S(k + 4), a.S(k + 3), a.S(k + 2), a.S(k + 1), a.S(k));
        }
        break;
    }
    default:
        break;  // escapes and everything the GDI layer has no counterpart for
    }
}

}  // namespace

// Fails on a bad header, a record that does not fit, embedded bitmaps over the picture limit, or a
// missing end record.
bool WmfPicture::Load(const u8* data, size_t size) {
    if (!data || size < kPlaceableSize + kHeaderSize || Le32(data) != kPlaceableKey)
        return false;
    // The placeable bounds are at bytes 6 to 13, and units per inch at byte 14.
    i32 left = LeI16(data + 6), top = LeI16(data + 8), right = LeI16(data + 10), bottom = LeI16(data + 12);
    u16 inch = Le16(data + 14);
    // A zero inch or empty bounds would make the HIMETRIC size or the window extent zero.
    if (inch == 0 || right == left || bottom == top)
        return false;
    const u8* h = data + kPlaceableSize;
    u16 type = Le16(h), headerWords = Le16(h + 2);
    // Type 1 or 2, with a header size of 9 words, which is the 18 bytes of kHeaderSize.
    if ((type != 1 && type != 2) || headerWords != 9)
        return false;
    bounds_ = RECT{left, top, right, bottom};
    // The object count is at header byte 10; Player grows no more slots than this.
    objectSlots_ = Le16(h + 10);
    // Example: a bounds width of 1440 at 1440 units per inch gives 2540 HIMETRIC.
    himetricWidth_ = MulDiv(std::abs(right - left), 2540, inch);
    himetricHeight_ = MulDiv(std::abs(bottom - top), 2540, inch);
    if (himetricWidth_ <= 0 || himetricHeight_ <= 0)
        return false;

    size_t start = kPlaceableSize + kHeaderSize;
    // Records point into this copy, so the caller's buffer may go away after Load.
    bytes_.assign(data + start, data + size);
    size_t at = 0, n = bytes_.size();
    u64 bitmapPixels = 0;
    while (at + 6 <= n) {
        u64 words = Le32(bytes_.data() + at);
        u16 function = Le16(bytes_.data() + at + 4);
        // A record's size counts words including its 6-byte header, so it is at least 3 words and
        // must fit in what is left.
        if (words < 3 || words * 2 > n - at)
            return false;
        if (function == kEof)
            return true;
        // A bitmap of -1 means none.
        Record r{function, at + 6, static_cast<size_t>(words * 2 - 6), -1};
        if (size_t dib = DibOffset(function, r.size)) {
            auto s = std::make_unique<Surface>();
            // A DIB that fails to decode, including one refused by the budget, is not fatal; its
            // record keeps -1 and draws nothing.
            if (DecodeDib(bytes_.data() + r.offset + dib, r.size - dib, 0, false, s.get())) {
                bitmapPixels += static_cast<u64>(s->width) * static_cast<u64>(s->height);
                // The total over all embedded bitmaps is held to the per-picture limit.
                if (bitmapPixels > PicturePixelLimit())
                    return false;
                r.bitmap = static_cast<i32>(bitmaps_.size());
                bitmaps_.push_back(std::move(s));
            }
        }
        records_.push_back(r);
        // words * 2 is at least 6, so each pass moves forward.
        at += static_cast<size_t>(words * 2);
    }
    return false;  // ended before its end record
}

void WmfPicture::Play(HDC dc, const PictureFrame& frame) const {
    // One save around the whole replay; every way out restores to this level.
    int level = SaveDC(dc);
    {
        std::lock_guard<std::recursive_mutex> lock(GdiLock());
        DeviceContext* d = LookUpDC(dc);
        if (!d) {
            RestoreDC(dc, level);
            return;
        }
        // Identity mapping, so the Player's device coordinates reach the DC unchanged. The frame's
        // clip keeps drawing inside the destination.
        d->state.mapMode = MM_TEXT;
        d->state.windowOrg = POINT{0, 0};
        d->state.viewportOrg = POINT{0, 0};
        d->state.hasClip = true;
        d->state.clip = frame.clip;
    }
    // Each replay starts from the same pen, brush, alignment and background mode, whatever the DC
    // held before.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, OPAQUE);
    {
        Player player(dc, frame, bounds_, objectSlots_, bitmaps_);
        for (const Record& r : records_)
            player.Play(r.function, Params{bytes_.data() + r.offset, r.size}, r.bitmap);
        RestoreDC(dc, level);  // before the player deletes its objects: none stays selected
    }
}

}  // namespace pel
