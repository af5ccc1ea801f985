// The picture objects that OleLoadPicture makes: raster pictures decoded
// once into 0xAARRGGBB pixels, and placeable metafiles replayed on each
// render; and any of them drawn into a PNG file.
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/GdiMapping.h"
#include "platform/core/PngCodec.h"
#include "platform/core/UnknownOf.h"
#include "platform/core/pictures/PictureDecoders.h"
#include "platform/core/pictures/PictureFrame.h"
#include "platform/core/pictures/WmfPlayer.h"
#include "win/ole.h"

// The only interface ID that OleLoadPicture accepts; the picture classes below are built on it
// through UnknownOf.
const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace pel {

namespace {

// Holds the type and HIMETRIC extent shared by every picture kind. Render checks its arguments,
// computes the frame, and calls the subclass's Draw only when ComputePictureFrame reports
// something to draw.
class PictureBase : public UnknownOf<IPicture, IID_IPicture> {
public:
    HRESULT get_Type(SHORT* type) override {
        if (!type)
            return E_POINTER;
        *type = type_;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (!width)
            return E_POINTER;
        *width = himetricWidth_;
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (!height)
            return E_POINTER;
        *height = himetricHeight_;
        return S_OK;
    }
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                   OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT) override {
        // The recursive GDI lock stays held across the lookup and Draw. This keeps the
        // DeviceContext in use while Draw and the GDI calls it makes take the same lock again on
        // this thread.
        std::lock_guard<std::recursive_mutex> lock(GdiLock());
        DeviceContext* d = LookUpDC(dc);
        if (!d)
            return E_INVALIDARG;
        // A zero source extent is refused as an invalid argument. A zero destination extent
        // instead reaches ComputePictureFrame and returns S_OK with nothing drawn.
        if (cxSrc == 0 || cySrc == 0)
            return E_INVALIDARG;
        PictureFrame frame;
        if (!ComputePictureFrame(*d, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, himetricWidth_, himetricHeight_, &frame))
            return S_OK;  // nothing visible
        Draw(dc, *d, frame);
        return S_OK;
    }

protected:
    PictureBase(SHORT type, LONG w, LONG h) : type_(type), himetricWidth_(w), himetricHeight_(h) {}
    ~PictureBase() override = default;
    virtual void Draw(HDC dc, DeviceContext& d, const PictureFrame& frame) = 0;

private:
    SHORT type_;
    LONG himetricWidth_;
    LONG himetricHeight_;
};

// Screen pixels at 96 per inch to HIMETRIC.
LONG Himetric(i32 pixels) { return MulDiv(pixels, 2540, 96); }

class RasterPicture final : public PictureBase {
public:
    // pixels_ is declared before opaque_, so it is already filled when AllOpaque reads it.
    RasterPicture(SHORT type, Surface&& pixels)
        : PictureBase(type, Himetric(pixels.width), Himetric(pixels.height)),
          pixels_(std::move(pixels)),
          opaque_(AllOpaque(pixels_)) {}

private:
    void Draw(HDC, DeviceContext& d, const PictureFrame& frame) override {
        // A DC without a target surface draws nothing.
        if (Surface* target = d.Target())
            DrawPicturePixels(*target, frame, pixels_, opaque_);
    }
    Surface pixels_;
    bool opaque_;
};

class MetafilePicture final : public PictureBase {
public:
    explicit MetafilePicture(std::unique_ptr<WmfPicture> wmf)
        : PictureBase(PICTYPE_METAFILE, wmf->HimetricWidth(), wmf->HimetricHeight()), wmf_(std::move(wmf)) {}

private:
    // The metafile is replayed on each render into the frame it is given.
    void Draw(HDC dc, DeviceContext&, const PictureFrame& frame) override { wmf_->Play(dc, frame); }
    std::unique_ptr<WmfPicture> wmf_;
};

bool StartsWith(const std::vector<u8>& b, const char* magic, size_t n) {
    return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

bool IsPlaceableMetafile(const std::vector<u8>& b) { return StartsWith(b, "\xD7\xCD\xC6\x9A", 4); }

// What stands for a picture beyond the pixel budget: its size, drawn as a
// grey box.
class PlaceholderPicture final : public PictureBase {
public:
    // A single opaque grey pixel: every covered device position maps to index 0, so it fills the
    // whole frame.
    PlaceholderPicture(LONG w, LONG h) : PictureBase(PICTYPE_NONE, w, h) { grey_.Resize(1, 1, 0xFFC0C0C0u); }

private:
    void Draw(HDC, DeviceContext& d, const PictureFrame& frame) override {
        if (Surface* target = d.Target())
            DrawPicturePixels(*target, frame, grey_, true);
    }
    Surface grey_;
};

// Decodes picture-file bytes by their signature; null for anything else.
IPicture* DecodePicture(const std::vector<u8>& b) {
    Surface s;
    SHORT type = PICTYPE_BITMAP;
    bool ok = false;
    if (StartsWith(b, "BM", 2)) {
        ok = DecodeBmp(b.data(), b.size(), &s);
    } else if (StartsWith(b, "\xFF\xD8", 2)) {
        ok = DecodeJpeg(b.data(), b.size(), &s);
    } else if (StartsWith(b, "GIF8", 4)) {
        ok = DecodeGif(b.data(), b.size(), &s);
    } else if (StartsWith(b, "\x89PNG\r\n\x1A\n", 8)) {
        ok = DecodePng(b.data(), b.size(), &s, true);
    } else if (StartsWith(b, "\0\0\1\0", 4)) {
        type = PICTYPE_ICON;
        ok = DecodeIco(b.data(), b.size(), &s);
    } else if (IsPlaceableMetafile(b)) {
        auto wmf = std::make_unique<WmfPicture>();
        if (!wmf->Load(b.data(), b.size()))
            return nullptr;
        // With nothrow new, running out of memory gives null, which the caller reports as an
        // invalid picture.
        return new (std::nothrow) MetafilePicture(std::move(wmf));
    }
    if (!ok)
        return nullptr;
    return new (std::nothrow) RasterPicture(type, std::move(s));
}

}  // namespace

}  // namespace pel

// Reads size bytes, or everything from the current position to the end when size is 0, and decodes
// them. It substitutes a placeholder when this thread's pixel budget refused the picture.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID riid, LPVOID* picture) {
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!stream)
        return E_POINTER;
    if (!(riid == IID_IPicture))
        return E_NOINTERFACE;
    // What the stream holds from here on bounds what is read.
    ULONGLONG here = 0, end = 0;
    // Finds the end of the stream and seeks back, so the read starts where the caller left the
    // stream.
    if (stream->Seek(0, STREAM_SEEK_CUR, &here) != S_OK || stream->Seek(0, STREAM_SEEK_END, &end) != S_OK ||
        stream->Seek(static_cast<LONGLONG>(here), STREAM_SEEK_SET, nullptr) != S_OK)
        return E_FAIL;
    ULONGLONG remaining = end > here ? end - here : 0;
    // Example: with 1000 bytes remaining, size 0 reads 1000, size 600 reads 600, and size 1200 is
    // refused.
    if (size < 0 || (size > 0 && static_cast<ULONGLONG>(size) > remaining))
        return CTL_E_INVALIDPICTURE;
    ULONG n = static_cast<ULONG>(size > 0 ? static_cast<ULONGLONG>(size) : remaining);
    // Also refuses an empty stream and a remaining count too large for ULONG, whose cast would not
    // match.
    if (n == 0 || n != (size > 0 ? static_cast<ULONGLONG>(size) : remaining))
        return CTL_E_INVALIDPICTURE;
    std::vector<u8> bytes;
    try {
        bytes.resize(n);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    ULONG read = 0;
    if (stream->Read(bytes.data(), n, &read) != S_OK || read != n)
        return CTL_E_INVALIDPICTURE;
    // Clears any earlier refusal, so only a refusal during this decode leads to a placeholder.
    pel::ForgetRefusal();
    IPicture* p = pel::DecodePicture(bytes);
    u64 w = 0, h = 0;
    if (pel::PictureRefusedForBudget(&w, &h)) {
        // Beyond this thread's pixel budget: a metafile plays without the
        // bitmap refused (one that fails for other reasons stays refused),
        // any other picture stands as a placeholder of its stated size.
        const bool metafile = pel::IsPlaceableMetafile(bytes);
        if (!p && !metafile)
            p = new (std::nothrow) pel::PlaceholderPicture(pel::Himetric(i32(w)), pel::Himetric(i32(h)));
        if (p)
            pel::CountBudgetRefusal();
    }
    if (!p)
        return CTL_E_INVALIDPICTURE;
    *picture = p;
    return S_OK;
}

// Renders the picture into a cx by cy bitmap on white, copies its pixels, and writes them to the
// stream as PNG.
HRESULT OleSavePictureAsPng(IPicture* picture, LONG cx, LONG cy, IStream* stream) {
    if (!picture || !stream)
        return E_POINTER;
    // The product is taken in u64, so it cannot overflow before it is compared.
    if (cx < 1 || cy < 1 || static_cast<u64>(cx) * static_cast<u64>(cy) > pel::kMaxImagePixels)
        return E_INVALIDARG;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (picture->get_Width(&w) != S_OK || picture->get_Height(&h) != S_OK || w == 0 || h == 0)
        return E_FAIL;
    pel::Surface drawn;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(dc, cx, cy) : nullptr;
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ before = SelectObject(dc, bitmap);
        RECT all{0, 0, cx, cy};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The source starts at (0, h) with extent (w, -h), so the picture's top-left lands at the
        // bitmap's origin, upright.
        ok = picture->Render(dc, 0, 0, cx, cy, 0, h, w, -h, nullptr) == S_OK;
        // The bitmap is deselected before it is read and deleted.
        SelectObject(dc, before);
        std::lock_guard<std::recursive_mutex> lock(pel::GdiLock());
        if (auto* b = pel::LookUpGdi<pel::BitmapObject>(bitmap, pel::GdiKind::Bitmap))
            drawn = b->surface;
        else
            ok = false;
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    std::vector<unsigned char> png;
    if (!ok || !pel::EncodePng(drawn, &png))
        return E_FAIL;
    ULONG written = 0;
    const HRESULT hr = stream->Write(png.data(), static_cast<ULONG>(png.size()), &written);
    if (hr != S_OK)
        return hr;
    // A partial write is reported as STG_E_MEDIUMFULL.
    return written == png.size() ? S_OK : STG_E_MEDIUMFULL;
}
