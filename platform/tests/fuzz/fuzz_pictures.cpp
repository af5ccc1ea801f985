// Picture files of every kind (BMP, ICO, GIF, JPEG, PNG, placeable WMF) loaded
// through OleLoadPicture from a memory stream, under the harnesses' pixel
// limit of one picture, and drawn into a small memory DC, upright and
// mirrored: the decoders and the metafile player must refuse damaged data
// cleanly and never read, write or allocate beyond what the file justifies.
// A device-independent bitmap is decoded directly as well.
#include <cstdlib>
#include <cstring>

#include "foundation/testsupport/FuzzHarness.h"
#include "platform/core/pictures/PictureDecoders.h"
#include "win/gdi.h"
#include "win/memory.h"
#include "win/ole.h"

namespace {

void Draw(IPicture* picture) {
    LONG w = 0, h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    picture->Render(dc, 0, 0, 40, 30, 0, h, w, -h, nullptr);
    picture->Render(dc, 39, 29, -40, -30, w / 4, h / 2, w / 2, -h / 3, nullptr);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

int FuzzPictures(const uint8_t* data, size_t size) {
    static const bool headless = setenv("PELMARET_DISPLAY", "headless", 0) == 0;
    (void)headless;
    // A few bytes may rightly describe a large picture (an RLE bitmap that
    // ends at once, a GIF screen around a tiny image), so the decoders' own
    // bound is the pixel limit, here the harness's: one surface of four bytes
    // a pixel and one byte a pixel of working memory. Beyond that, compressed
    // data may expand about a thousandfold; the fixed part covers the GDI
    // objects.
    fuzz::AllocationBudget budget(
        fuzz::InputBudget(size, 4 * 1100, 5 * fuzz::kPicturePixelLimit + 4 * 1024 * 1024));

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) {
        fuzz::Fail("no memory block for the picture");
        return 0;
    }
    if (size) std::memcpy(GlobalLock(block), data, size);
    else GlobalLock(block);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
        GlobalFree(block);
        fuzz::Fail("no stream on the memory block");
        return 0;
    }
    // No budget to share, only the harness's limit of one picture.
    const bool limited = OleBeginPicturePixelBudget(~ULONGLONG{0}, fuzz::kPicturePixelLimit);
    fuzz::Check(limited, "a pixel budget was already running");
    void* object = nullptr;
    const HRESULT hr = OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, &object);
    fuzz::Check(SUCCEEDED(hr) == (object != nullptr), "load result and picture disagree");
    if (object) {
        IPicture* picture = static_cast<IPicture*>(object);
        Draw(picture);
        picture->Release();
    }
    stream->Release();

    pel::Surface surface;
    for (bool masks : {false, true}) pel::DecodeDib(data, size, 0, masks, &surface);
    if (limited) OleEndPicturePixelBudget();
    return budget.Verify("picture decoders");
}

PELMARET_FUZZ_ENTRY(FuzzPictures)
