/*
 * Keeps a picture file's bytes in a movable global memory block behind an IStream, decodes them
 * once with OleLoadPicture into an IPicture, and derives a pixel size from the picture's HIMETRIC
 * extent and the context's dots per inch. Each constructor fills byteCount_ and the stream from
 * its own source and then hands over to LoadFromStream: a counted run of a read stream, a stored
 * form with a four-byte little-endian length prefix, or a program resource. Any failing COM step
 * goes through ReleaseOnFailure, which drops both interfaces so that IsLoaded answers false. Write
 * and SkipStored use the same length prefix that the stored-form constructor reads.
 */
#include "graphics/ImageByOle.h"

#include <algorithm>

#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "win/resources.h"
#include "win/user.h"

namespace {

// Picture bytes are read in growing pieces, so that a length that claims
// more than the stream holds never allocates more than about twice what
// was really there.
constexpr u32 kFirstPiece = 64 * 1024;

}  // namespace

// n is taken as the exact byte count, and Load reads nothing when it is 0.
ImageByOle::ImageByOle(IRdStream& s, u32 n, GrCont& gc) : byteCount_(n), context_(&gc) { Load(s); }

ImageByOle::ImageByOle(IRdStream& s, GrCont& gc) : context_(&gc) {
    u8 b[4];
    bool complete = s.Read(b, 4);
    // On a short read byteCount_ stays 0 and no stream is made, so the object exists but IsLoaded
    // is false.
    Requirement(complete, "IBOctr_3");
    if (!complete)
        return;  // no length, no picture
    // Least significant byte first, so bytes 01 02 00 00 give 0x0201 = 513.
    byteCount_ = u32{b[0]} | (u32{b[1]} << 8) | (u32{b[2]} << 16) | (u32{b[3]} << 24);
    Load(s);
}

ImageByOle::ImageByOle(u16 resourceId, GrCont& gc) : context_(&gc) {
    const u8* bytes = nullptr;
    u32 size = 0;
    if (!LoadBinaryResource(resourceId, &bytes, &size))
        return;
    byteCount_ = size;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block)
        return;
    // The stream is created with TRUE, so it frees the block on its final Release; GlobalFree is
    // called here only because the stream was never made.
    if (ReleaseOnFailure(CreateStreamOnHGlobal(block, TRUE, &stream_))) {
        GlobalFree(block);
        return;
    }
    ULONG written = 0;
    // The stream grows as it is written, and it must be seeked back to its start so that
    // OleLoadPicture reads from the first byte.
    if (ReleaseOnFailure(stream_->Write(bytes, size, &written)) ||
        ReleaseOnFailure(stream_->Seek(0, STREAM_SEEK_SET, nullptr)))
        return;
    LoadFromStream(FALSE);
}

ImageByOle::ImageByOle(const ImageByOle& o)
    : IImage(), Dim2l(o), byteCount_(o.byteCount_), context_(o.context_), stream_(o.stream_), picture_(o.picture_) {
    if (stream_)
        stream_->AddRef();
    if (picture_)
        picture_->AddRef();
}

ImageByOle::~ImageByOle() {
    if (picture_)
        picture_->Release();
    if (stream_)
        stream_->Release();
}

bool ImageByOle::ReleaseOnFailure(HRESULT hr) {
    if (hr == S_OK)
        return false;
    if (picture_)
        picture_->Release();
    if (stream_)
        stream_->Release();
    picture_ = nullptr;
    stream_ = nullptr;
    return true;
}

void ImageByOle::Load(IRdStream& s) {
    if (byteCount_ == 0)
        return;  // nothing to decode
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block)
        return;
    u32 have = 0;
    while (have < byteCount_) {
        // Each piece equals the bytes already held, at least 64 KiB, and is capped by what
        // remains. For 200000 bytes the pieces are 65536, 65536 and then 68928, so a false length
        // costs at most about double the real bytes before Read fails.
        u32 piece = have < kFirstPiece ? kFirstPiece : have;
        if (piece > byteCount_ - have)
            piece = byteCount_ - have;
        // The size is computed in std::size_t; have + piece never exceeds byteCount_.
        if (!GlobalReAlloc(block, std::size_t{have} + piece, GMEM_MOVEABLE)) {
            GlobalFree(block);
            return;
        }
        // The block is locked anew on every round because a movable block's address is only valid
        // while it is locked.
        auto* bytes = static_cast<u8*>(GlobalLock(block));
        bool read = bytes && s.Read(bytes + have, piece);
        GlobalUnlock(block);
        if (!read) {
            GlobalFree(block);  // the stream held fewer bytes than announced
            return;
        }
        have += piece;
    }
    // The new stream takes ownership of the filled block and starts at offset 0, so no seek is
    // needed here.
    if (ReleaseOnFailure(CreateStreamOnHGlobal(block, TRUE, &stream_))) {
        GlobalFree(block);
        return;
    }
    LoadFromStream(TRUE);
}

void ImageByOle::LoadFromStream(BOOL runMode) {
    // byteCount_ is passed as the size hint. On failure both the stream and the picture are
    // dropped.
    if (ReleaseOnFailure(
            OleLoadPicture(stream_, static_cast<LONG>(byteCount_), runMode, IID_IPicture, reinterpret_cast<void**>(&picture_))))
        return;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    if (ReleaseOnFailure(picture_->get_Width(&hmWidth)) || ReleaseOnFailure(picture_->get_Height(&hmHeight)))
        return;
    // A zero extent is treated as a failed load rather than kept as a picture with no size.
    if (hmWidth == 0 || hmHeight == 0) {
        ReleaseOnFailure(E_FAIL);
        return;
    }
    // HIMETRIC is hundredths of a millimetre, 2540 to the inch. At 96 dots per inch a width of
    // 5080 gives MulDiv(5080, 96, 2540) = 192 pixels.
    HDC dc = context_->DC();
    // A picture smaller than half a pixel still takes one, so that it can be
    // seen and clicked.
    width = std::max(1, MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), 2540));
    height = std::max(1, MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), 2540));
}

bool ImageByOle::SkipStored(IRdStream& s) {
    u8 b[4];
    if (!s.Read(b, 4))
        return false;
    // Answers false when either the four-byte length or the skip itself falls short.
    return s.Skip(u32{b[0]} | (u32{b[1]} << 8) | (u32{b[2]} << 16) | (u32{b[3]} << 24));
}

bool ImageByOle::Write(IWrStream& w) {
    // Least significant byte first, matching what the stored-form constructor and SkipStored
    // decode.
    u8 b[4] = {static_cast<u8>(byteCount_), static_cast<u8>(byteCount_ >> 8), static_cast<u8>(byteCount_ >> 16),
               static_cast<u8>(byteCount_ >> 24)};
    if (!w.Write(b, 4))
        return false;
    return WriteBytes(w);
}

bool ImageByOle::WriteBytes(IWrStream& w) {
    HGLOBAL block = nullptr;
    // GlobalSize can exceed byteCount_, so only the first byteCount_ bytes are written. A smaller
    // block gives false with nothing written.
    if (!stream_ || GetHGlobalFromStream(stream_, &block) != S_OK || GlobalSize(block) < byteCount_)
        return false;
    const void* bytes = GlobalLock(block);
    bool ok = bytes && w.Write(bytes, byteCount_);
    GlobalUnlock(block);
    return ok;
}

bool ImageByOle::IsMetafile() const {
    SHORT type = PICTYPE_NONE;
    return picture_ && picture_->get_Type(&type) == S_OK && type == PICTYPE_METAFILE;
}

bool ImageByOle::WriteAsPng(IWrStream& w) {
    if (!picture_)
        return false;
    IStream* png = nullptr;
    // With a null HGLOBAL the stream allocates its own block, which is freed by png->Release.
    if (CreateStreamOnHGlobal(nullptr, TRUE, &png) != S_OK)
        return false;
    HGLOBAL block = nullptr;
    bool ok = OleSavePictureAsPng(picture_, width, height, png) == S_OK &&
              GetHGlobalFromStream(png, &block) == S_OK;
    if (ok) {
        const void* bytes = GlobalLock(block);
        ok = bytes && w.Write(bytes, static_cast<u32>(GlobalSize(block)));
        GlobalUnlock(block);
    }
    png->Release();
    return ok;
}

void ImageByOle::Render(HDC dc, i32 x, i32 y, i32 cx, i32 cy) {
    if (!picture_)
        return;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    // The source rectangle starts at the bottom edge (hmHeight) with a negative height, the usual
    // way of giving IPicture::Render a HIMETRIC source.
    picture_->get_Width(&hmWidth);
    picture_->get_Height(&hmHeight);
    picture_->Render(dc, x, y, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr);
}

void ImageByOle::Draw(const Rectl& r) {
    // Rectangle coordinates are multiplied by the context's scale. With scale 2, the rectangle
    // (10,10,60,40) is drawn at (20,20) with size 100 by 60.
    i32 scale = context_->Scale();
    Render(context_->DC(), r.left * scale, r.top * scale, (r.right - r.left) * scale, (r.bottom - r.top) * scale);
}

// Unlike Draw, no scale is applied: the size is the pixel size found in LoadFromStream.
void ImageByOle::DrawAt(const POINT& p, GrCont& gc) { Render(gc.DC(), p.x, p.y, width, height); }

void ImageByOle::DrawAt(const POINT& p) { DrawAt(p, *context_); }

// A null module means the program's own executable. The locked data belongs to the loaded module,
// so the caller frees nothing.
bool LoadBinaryResource(u16 id, const u8** bytes, u32* size) {
    *bytes = nullptr;
    *size = 0;
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), "BINARY");
    Requirement(resource != nullptr, "Failed to find the resource");
    if (!resource)
        return false;
    HGLOBAL memory = LoadResource(nullptr, resource);
    Requirement(memory != nullptr, "Failed to load the resource");
    if (!memory)
        return false;
    const void* data = LockResource(memory);
    Requirement(data != nullptr, "Failed to lock the resource");
    if (!data)
        return false;
    *bytes = static_cast<const u8*>(data);
    *size = SizeofResource(nullptr, resource);
    return true;
}
