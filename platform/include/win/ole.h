// OLE and COM as the editor uses them: reference-counted interfaces, the
// IStream over a global memory block and the IPicture that OleLoadPicture
// builds from a picture file held in such a stream (BMP, JPEG, GIF, PNG, ICO,
// placeable WMF), the data objects of the clipboard and of drag and drop, the
// clipboard itself and the drag loop. Only what the editor uses is here, as
// our own abstract classes.
#pragma once

#include "win/memory.h"
#include "win/types.h"

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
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

extern const IID IID_IUnknown;
extern const IID IID_IPicture;
extern const IID IID_IStream;
extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;

// Reference counting: an object is destroyed by the Release that brings its
// count to 0. Both return the new count. QueryInterface hands out the object
// as the interface asked for, with a reference (S_OK), or sets *object to
// null and answers E_NOINTERFACE.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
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

// The layer's own addition, without a counterpart in Windows: the picture
// drawn whole at cx x cy pixels over white, written at the stream's position
// as a PNG file (8-bit RGB), for places that show only pixel formats.
// E_POINTER without a picture or stream, E_INVALIDARG for a size below 1 or
// beyond 64 megapixels, E_FAIL when drawing or encoding fails, or the
// stream's own error when writing fails.
HRESULT OleSavePictureAsPng(IPicture* picture, LONG cx, LONG cy, IStream* stream);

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
// ---- data objects

typedef WORD CLIPFORMAT;
#define CF_TEXT 1
#define CF_UNICODETEXT 13

#define DVASPECT_CONTENT 1u
#define DVASPECT_THUMBNAIL 2u
#define DVASPECT_ICON 4u
#define DVASPECT_DOCPRINT 8u

#define TYMED_NULL 0u
#define TYMED_HGLOBAL 1u
#define TYMED_FILE 2u
#define TYMED_ISTREAM 4u
#define TYMED_ISTORAGE 8u
#define TYMED_GDI 16u
#define TYMED_MFPICT 32u
#define TYMED_ENHMF 64u

#define DATADIR_GET 1u
#define DATADIR_SET 2u

#define DV_E_FORMATETC static_cast<HRESULT>(0x80040064u)
#define DV_E_LINDEX static_cast<HRESULT>(0x80040068u)
#define DV_E_TYMED static_cast<HRESULT>(0x80040069u)
#define DV_E_DVASPECT static_cast<HRESULT>(0x8004006Bu)
#define OLE_E_ADVISENOTSUPPORTED static_cast<HRESULT>(0x80040003u)
#define CLIPBRD_E_CANT_OPEN static_cast<HRESULT>(0x800401D0u)
#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0u)

// A target device description; the editor never asks for one.
struct DVTARGETDEVICE;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

// A storage medium handed out by GetData. Only TYMED_HGLOBAL media are made
// by the layer and the editor.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HGLOBAL hGlobal;
        IStream* pstm;
    };
    // Released instead of freeing the medium when not null.
    IUnknown* pUnkForRelease;
};

// Frees what a medium holds: releases pUnkForRelease when there is one, else
// frees the global block (or releases the stream); the medium becomes
// TYMED_NULL.
void ReleaseStgMedium(STGMEDIUM* medium);

class IEnumFORMATETC : public IUnknown {
public:
    virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;
};

// Advise sinks and their enumerators: named by the interface, never used.
class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public IUnknown {
public:
    // Fills the medium with the data in the format asked for; the receiver
    // frees it with ReleaseStgMedium.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    // Writes the data into the medium the caller supplies.
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    // S_OK when GetData would succeed for the format.
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;
};

// ---- OLE in the process

// Starts OLE on the GUI thread (counted: S_FALSE when already started).
HRESULT OleInitialize(LPVOID reserved);
// Ends one OleInitialize; the last one gives up the clipboard (a data object
// of this process is released) and forgets every drop target.
void OleUninitialize();
// Locks (AddRef) or unlocks (Release) an object on behalf of the outside
// world; with lastUnlockReleases the unlock releases it as well.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases);

// ---- the clipboard

// Puts the data object on the system clipboard (one reference kept until
// another content replaces it; null empties the clipboard). Other programs
// read the formats 523 (the editor's own), CF_UNICODETEXT and CF_TEXT it
// offers. CLIPBRD_E_CANT_OPEN when the system refuses.
HRESULT OleSetClipboard(IDataObject* data);
// The clipboard's content as a data object with one reference: this
// program's own object, or one that fetches another program's data when
// GetData asks (giving up after a time-out); an empty clipboard gives an
// object without formats. Another program's blocks are CF_TEXT and
// CF_UNICODETEXT text with their terminator, and format 523 as it was sent;
// the receiver frees them.
HRESULT OleGetClipboard(IDataObject** data);

// ---- drag and drop

struct POINTL {
    LONG x;
    LONG y;
};

#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

#define DRAGDROP_S_DROP static_cast<HRESULT>(0x00040100)
#define DRAGDROP_S_CANCEL static_cast<HRESULT>(0x00040101)
#define DRAGDROP_S_USEDEFAULTCURSORS static_cast<HRESULT>(0x00040102)
#define DRAGDROP_E_NOTREGISTERED static_cast<HRESULT>(0x80040100u)
#define DRAGDROP_E_ALREADYREGISTERED static_cast<HRESULT>(0x80040101u)
#define DRAGDROP_E_INVALIDHWND static_cast<HRESULT>(0x80040102u)

// The source side of a drag: asked after every change of the keys and
// buttons whether to go on (S_OK), drop (DRAGDROP_S_DROP) or cancel
// (DRAGDROP_S_CANCEL); told the effect the target under the pointer offers.
class IDropSource : public IUnknown {
public:
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

// The target side: a window's drop target, called while a drag passes over
// it. Points are screen points; the key state holds the MK_ flags; *effect
// comes in as the effects the source allows and goes out as the one the
// target would take.
class IDropTarget : public IUnknown {
public:
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
};

// Runs a drag until the source drops or cancels: the pointer's moves, the
// buttons and the keys (Escape, Ctrl, Shift) drive it, over this program's
// registered windows and over other programs' windows that take drops.
// DRAGDROP_S_DROP with *effect the effect the target took (possibly
// DROPEFFECT_NONE), or DRAGDROP_S_CANCEL with DROPEFFECT_NONE.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);
// Makes a top-level window take drops through the target (one reference
// kept until RevokeDragDrop or the window's end). DRAGDROP_E_INVALIDHWND
// for a window that is not a live top-level window,
// DRAGDROP_E_ALREADYREGISTERED for a second registration.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
