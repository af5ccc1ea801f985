// The payload of a picture element record (after its type byte 0x21) of
// arbitrary bytes, read the way the body reader reads it. A record gives an
// element exactly when its picture decodes, with a size in pixels inside the
// pixel limit (here the harnesses' own; a metafile inside its 16-bit frame);
// the element writes in its stored size no more than the bytes it came from
// (and a name length), reads back from that to the same picture and bytes,
// paints into a small canvas plain and highlighted, and names its HTML side
// file with a harmless extension whatever its source name says. Pictures beyond the pixel budget
// the record is read under stand as placeholders of their stated size.
#include <memory>
#include <string>
#include <vector>

#include "document/tests/FuzzDocumentWorld.h"
#include "document/BlQK_Image.h"
#include "document/ElementReaders.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"
#include "graphics/GrCont.h"
#include "win/gdi.h"
#include "win/ole.h"

namespace {

// The widest metafile: 65535 units at one unit an inch, at 96 pixels an inch.
constexpr i64 kMaxMetafileSide = 65535 * 96;
// Each read runs under a pixel budget, as a document's pictures do, with the
// harnesses' pixel limit of one picture; the budget is below that limit, so
// that a picture may decode, stand as a placeholder or be refused.
constexpr u64 kPixelBudget = fuzz::kPicturePixelLimit / 2;

std::vector<u8> Written(BlQK& e) {
    std::vector<u8> bytes(e.GetStoredSize());
    FileBinWrMem out(bytes.data(), static_cast<u32>(bytes.size()));
    fuzz::Check(e.Write(&out) && out.remaining == 0, "picture does not write in its stored size");
    return bytes;
}

void Paint(BlQK_Image& e) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    {
        GrCont canvas(nullptr, dc);
        const POINT origin{3, 2};
        e.Paint(0, 1, &origin, 24, 4, nullptr, nullptr, &canvas);
        e.highlightEnd = 1;
        e.Paint(0, 1, &origin, e.GetHeight(nullptr, nullptr) + 7, 4, nullptr, nullptr, &canvas);
        e.highlightEnd = 0;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void CheckSideFileExtension(BlQK_Image& e) {
    const std::vector<u8> bytes = Written(e);
    const u8* head = bytes.data() + 5;
    const u32 headBytes = e.Picture().ByteCount() < 8 ? e.Picture().ByteCount() : 8;
    const std::string ext = SafePictureExtension(e.SourceName().Text(), head, headBytes);
    bool harmless = ext.size() >= 2 && ext.size() <= 6 && ext[0] == '.';
    for (size_t i = 1; i < ext.size(); ++i)
        harmless = harmless && ((ext[i] >= 'a' && ext[i] <= 'z') || (ext[i] >= 'A' && ext[i] <= 'Z') ||
                                (ext[i] >= '0' && ext[i] <= '9'));
    fuzz::Check(harmless, "side file extension is not a short run of letters and digits");
}

}  // namespace

int FuzzPictureRecord(const uint8_t* data, size_t size) {
    FuzzDocumentWorld world;
    // A few bytes may rightly describe a large picture; the decoders' bound
    // is the pixel limit (as for the picture decoders themselves), and the
    // element keeps a copy of the file's bytes.
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 4 * 1100, 5 * fuzz::kPicturePixelLimit + 4 * 1024 * 1024));
    FileBinRdMem in(data, static_cast<u32>(size));
    OleBeginPicturePixelBudget(kPixelBudget, fuzz::kPicturePixelLimit);
    std::unique_ptr<BlQK> read(ReadElementPayload(u8(BlQKType::kImage), in));
    const ULONG refused = OleEndPicturePixelBudget();
    if (!read) {
        fuzz::Check(in.good == 0, "a refused picture left the stream good");
        return budget.Verify("picture record");
    }
    fuzz::Check(in.good == 1, "a picture read left the stream failed");
    // One decoded picture at a time (the copy shares it): the element is
    // checked and dropped before its written form is read back.
    std::vector<u8> first;
    i64 w = 0, h = 0;
    {
        BlQK_Image& e = *static_cast<BlQK_Image*>(read.get());
        fuzz::Check(e.IsLoaded(), "an element of a picture that did not load");
        w = e.GetWidth(nullptr, nullptr);
        h = e.GetHeight(nullptr, nullptr);
        const u32 used = static_cast<u32>(size) - in.remaining;
        first = Written(e);
        // A metafile is replayed, never decoded into pixels: its size is only
        // bounded by its 16-bit frame at one unit an inch, and one far smaller
        // than a pixel loads at 0 x 0. Every other picture is decoded into at
        // most the pixel limit.
        const bool metafile = first.size() >= 9 && first[5] == 0xD7 && first[6] == 0xCD && first[7] == 0xC6 &&
                              first[8] == 0x9A;
        fuzz::Check(w >= 0 && h >= 0, "picture of a negative size");
        if (metafile)
            fuzz::Check(w <= kMaxMetafileSide && h <= kMaxMetafileSide, "metafile size outside its 16-bit frame");
        else
            fuzz::Check(u64(w) * u64(h) <= fuzz::kPicturePixelLimit, "picture size outside the pixel limit");
        // Beyond the budget a picture stands as a placeholder of its stated
        // size (a metafile plays without the bitmap refused); what decodes
        // fits in the budget.
        SHORT type = -1;
        fuzz::Check(e.Picture().Picture()->get_Type(&type) == S_OK, "picture without a type");
        if (!metafile) {
            fuzz::Check((type == PICTYPE_NONE) == (refused > 0), "placeholder without a refusal or the reverse");
            if (type != PICTYPE_NONE)
                fuzz::Check(u64(w) * u64(h) <= kPixelBudget, "picture decoded beyond the pixel budget");
        }
        // A record cut before its source name stands with an empty name,
        // which writes one length byte.
        fuzz::Check(first.size() <= 2 + u64(used), "picture record written longer than the bytes it came from");
        std::unique_ptr<BlQK> copy(e.Clone());
        fuzz::Check(Written(*copy) == first, "copied picture writes differently");
        Paint(e);
        CheckSideFileExtension(e);
    }
    read.reset();

    FileBinRdMem back(first.data() + 1, static_cast<u32>(first.size() - 1));
    OleBeginPicturePixelBudget(kPixelBudget, fuzz::kPicturePixelLimit);
    std::unique_ptr<BlQK> again(ReadElementPayload(u8(BlQKType::kImage), back));
    OleEndPicturePixelBudget();
    fuzz::Check(again != nullptr && back.remaining == 0, "written picture record does not read back");
    if (again) {
        fuzz::Check(again->GetWidth(nullptr, nullptr) == w && again->GetHeight(nullptr, nullptr) == h,
                    "picture read back has another size");
        fuzz::Check(Written(*again) == first, "picture read back writes differently");
    }
    return budget.Verify("picture record");
}

PELMARET_FUZZ_ENTRY(FuzzPictureRecord)
