// OLE pictures and memory streams: the reference-counted IStream over a
// global memory block and the IPicture that OleLoadPicture builds from a
// picture file held in such a stream (BMP, JPEG, GIF, PNG, ICO, placeable
// WMF). Only what the editor uses is here, as our own abstract classes.
#pragma once

#include "win/memory.h"
#include "win/types.h"

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define STG_E_INVALIDFUNCTION static_cast<HRESULT>(0x80030001u)
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070u)
// The picture data is not a picture of a known format, or is damaged.
#define CTL_E_INVALIDPICTURE static_cast<HRESULT>(0x800A01E1u)

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const IID& REFIID;
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

extern const IID IID_IPicture;

// Reference counting: an object is destroyed by the Release that brings its
// count to 0. Both return the new count.
class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

#define STREAM_SEEK_SET 0u
#define STREAM_SEEK_CUR 1u
#define STREAM_SEEK_END 2u

class IStream : public IUnknown {
public:
    // Reads up to n bytes from the current position; *read (if given) gets
    // the count, which is short only at the end. S_OK.
    virtual HRESULT Read(void* buffer, ULONG n, ULONG* read) = 0;
    // Writes n bytes at the current position, growing the stream as needed.
    virtual HRESULT Write(const void* buffer, ULONG n, ULONG* written) = 0;
    // Moves the position; a position before the start is refused.
    virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) = 0;
    virtual HRESULT SetSize(ULONGLONG size) = 0;
};

typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3

class IPicture : public IUnknown {
public:
    virtual HRESULT get_Type(SHORT* type) = 0;
    // The picture's extent in HIMETRIC units (0.01 mm).
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the part (xSrc, ySrc, cxSrc, cySrc) of the picture, in HIMETRIC
    // with y running up from the picture's bottom edge, stretched into the
    // logical rectangle (x, y, cx, cy) of dc. (0, height, width, -height) is
    // the whole picture upright; negative extents mirror. Transparent pixels
    // leave the destination as it is, partly transparent ones are blended.
    // The bounds are not used.
    virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           LPCRECT bounds) = 0;
};

// A stream over a global memory block (a new empty block for null); the
// block's size is the stream's size. With deleteOnRelease the last Release
// frees the block.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for
// any other stream.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* memory);

// Decodes the picture file of size bytes (0: the rest of the stream) at the
// stream's position into a new picture with one reference. The format is
// recognised by its bytes. CTL_E_INVALIDPICTURE for data that is not a
// picture or is damaged, truncated or larger than 64 megapixels;
// E_NOINTERFACE unless riid is IID_IPicture. runMode is not used.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID riid, LPVOID* picture);

// The layer's own addition, without a counterpart in Windows: a budget of
// decoded pixels that every picture OleLoadPicture decodes on this thread
// shares while it runs (the pictures of one document). A picture whose
// pixels would go beyond what is left is not decoded: OleLoadPicture gives a
// placeholder of the size its file states instead, of type PICTYPE_NONE,
// which renders as a grey box. Starts a budget of pixels unless this thread
// runs one already; TRUE when this call started it. A pictureLimit other
// than 0 and below 64 megapixels stands for the pixel limit of one picture
// while the budget runs: a picture beyond it is refused before anything is
// decoded, as one beyond 64 megapixels is (the fuzzing harnesses keep a few
// bytes from claiming seconds of decoding this way; documents pass 0).
BOOL OleBeginPicturePixelBudget(ULONGLONG pixels, ULONGLONG pictureLimit = 0);
// Ends the budget of this thread; answers how many pictures were not
// decoded whole for it (placeholders, and metafiles missing a bitmap).
ULONG OleEndPicturePixelBudget();
// A data object handed over by a drop or the clipboard. Only passed on by
// the view; its formats are read by the clipboard code.
class IDataObject;
