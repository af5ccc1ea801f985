// Pictures held as the unchanged bytes of their picture file (BMP, JPEG,
// GIF, PNG, ICO, placeable WMF) in a global memory block behind a stream,
// with the picture decoded from them once and its size in device pixels.
// Copies share the stream and the picture by reference counting.
#pragma once

#include "foundation/ByteStreams.h"
#include "foundation/Rectl.h"
#include "win/ole.h"

class GrCont;

// Something that draws itself into a rectangle.
class IImage {
public:
    virtual ~IImage() = default;
    virtual void Draw(const Rectl& r) = 0;
};

// Width and height.
struct Dim2l {
    i32 width = 0;
    i32 height = 0;
};

class ImageByOle : public IImage, public Dim2l {
public:
    // The picture of the next n bytes of s (an inserted picture file).
    ImageByOle(IRdStream& s, u32 n, GrCont& gc);
    // The picture of its stored form: u32 n, then n bytes.
    ImageByOle(IRdStream& s, GrCont& gc);
    // The picture of a "BINARY" resource of the program.
    ImageByOle(u16 resourceId, GrCont& gc);
    ImageByOle(const ImageByOle& other);
    ImageByOle& operator=(const ImageByOle&) = delete;
    ~ImageByOle() override;

    bool IsLoaded() const { return stream_ && picture_; }
    u32 ByteCount() const { return byteCount_; }
    GrCont* Context() const { return context_; }
    IStream* Stream() const { return stream_; }
    IPicture* Picture() const { return picture_; }

    // Skips a stored form (u32 n, n bytes); false when it falls short.
    static bool SkipStored(IRdStream& s);
    // The stored form: u32 byte count, then the bytes.
    bool Write(IWrStream& w);
    // The picture file's bytes, unchanged.
    bool WriteBytes(IWrStream& w);
    // Whether the picture is a metafile (drawn from its records, a format
    // that only its own kind of program shows).
    bool IsMetafile() const;
    // The picture drawn at its pixel size over white, as a PNG file.
    bool WriteAsPng(IWrStream& w);

    // The whole picture stretched into r, each coordinate multiplied by the
    // context's scale.
    void Draw(const Rectl& r) override;
    // The whole picture at its pixel size with its top-left corner at p.
    void DrawAt(const POINT& p, GrCont& gc);
    void DrawAt(const POINT& p);

    // For a failed step (hr not S_OK): releases the picture and the stream
    // and answers true.
    bool ReleaseOnFailure(HRESULT hr);

private:
    void Load(IRdStream& s);
    void LoadFromStream(BOOL runMode);
    void Render(HDC dc, i32 x, i32 y, i32 cx, i32 cy);

    u32 byteCount_ = 0;
    GrCont* context_;
    IStream* stream_ = nullptr;
    IPicture* picture_ = nullptr;
};

// The bytes of the program's "BINARY" resource of that id; each failing
// step is reported ("Failed to find the resource", "Failed to load the
// resource", "Failed to lock the resource") and gives false.
bool LoadBinaryResource(u16 id, const u8** bytes, u32* size);
