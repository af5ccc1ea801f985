/*
 * Turns stored picture records into elements, lays them out and paints them as one position of a
 * line, and exports them to HTML as side files. ReadImagePayload is installed by
 * RegisterImageElementReader. It decodes a record with the registered graphics context, or else
 * the shared one, and keeps only pictures that load. Fit, StepOver, StepBackOver and Paint all
 * work in the picture's own pixel width and height, and Paint centres it vertically in the line.
 * WriteHtml first collects the picture's leading bytes to pick an extension. It then writes the
 * side file beside the page, hands the file to the export walk, and writes the <img> tag last.
 */
#include "document/BlQK_Image.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/ElementPainting.h"
#include "document/ElementReaders.h"
#include "document/HtmlText.h"
#include "document/HtmlExportWalk.h"
#include "foundation/CountedLength.h"
#include "foundation/FileStreams.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "platform/core/FileNameRoom.h"

namespace {

// Keeps the first bytes written to it (the picture's signature).
class HeadCollector : public IWrStream {
public:
    // Holds at most the first 8 bytes seen. Later bytes are dropped, but Write still reports
    // success so that the picture writer runs to its end.
    u8 head[8] = {};
    u32 count = 0;
    bool Write(const void* buf, u32 n) override {
        const u8* p = static_cast<const u8*>(buf);
        for (u32 i = 0; i < n && count < sizeof head; ++i)
            head[count++] = p[i];
        return true;
    }
};

// A head shorter than the signature never matches, so a 1-byte picture matches nothing and falls
// through to the default extension.
bool StartsWith(const u8* head, u32 n, std::initializer_list<u8> sig) {
    if (n < sig.size())
        return false;
    u32 i = 0;
    for (u8 b : sig)
        if (head[i++] != b)
            return false;
    return true;
}

// Set by RegisterImageElementReader. While it is null, ReadImagePayload falls back to
// sharedGrCont.
GrCont* readContext = nullptr;

}  // namespace

BlQK* ReadImagePayload(IRdStream& s) {
    GrCont* gc = readContext ? readContext : sharedGrCont;
    if (!gc)
        return nullptr;
    // The unique_ptr owns the element until the load check, so a picture that fails to decode is
    // freed here. The caller owns what is returned.
    auto e = std::make_unique<BlQK_Image>(s, *gc);
    // Only a picture that decoded becomes an element.
    if (!e->IsLoaded())
        return nullptr;
    return e.release();
}

std::string SafePictureExtension(const char* name, const u8* head, u32 n) {
    size_t len = name ? std::strlen(name) : 0;
    // A source name is accepted only as '.' followed by 1 to 5 characters (total length 2 to 6),
    // each an ASCII letter or digit. '.jpeg' passes. '../x' and '.tar.gz' fail, because '.' and
    // '/' are not alphanumeric, so the name can never add a folder to the side file's path.
    if (len >= 2 && len <= 6 && name[0] == '.') {
        bool ok = true;
        for (size_t i = 1; i < len; ++i)
            ok = ok && std::isalnum(static_cast<unsigned char>(name[i])) && static_cast<unsigned char>(name[i]) < 0x80;
        if (ok)
            return name;
    }
    // Otherwise the extension follows the collected leading bytes, tested in this order; the first
    // signature that matches wins.
    if (StartsWith(head, n, {0xFF, 0xD8}))
        return ".jpg";
    if (StartsWith(head, n, {0x89, 'P', 'N', 'G'}))
        return ".png";
    if (StartsWith(head, n, {'G', 'I', 'F', '8'}))
        return ".gif";
    if (StartsWith(head, n, {'B', 'M'}))
        return ".bmp";
    if (StartsWith(head, n, {0x00, 0x00, 0x01, 0x00}))
        return ".ico";
    if (StartsWith(head, n, {0xD7, 0xCD, 0xC6, 0x9A}))
        return ".wmf";
    return ".img";
}

// Calling this again replaces both the context and the reader registered for the image type.
void RegisterImageElementReader(GrCont* gc) {
    readContext = gc;
    RegisterElementReader(u8(BlQKType::kImage), ReadImagePayload);
}

BlQK_Image::BlQK_Image(IRdStream& src, u32 n, const char* name, GrCont& gc)
    : picture_(src, n, gc), sourceName_(name ? name : "") {}

// A failed length read or name read leaves the source name empty without failing the element. Only
// the picture's own load state decides whether ReadImagePayload keeps it.
BlQK_Image::BlQK_Image(IRdStream& s, GrCont& gc) : picture_(s, gc), sourceName_("") {
    u32 length = 0;
    if (!CountedLength::Read(s, &length))
        return;
    // The buffer is released with free once its text has been copied into sourceName_.
    char* text = static_cast<char*>(ReadIntoNewBuffer(s, length, 1));
    if (!text)
        return;
    sourceName_.Assign(text);
    std::free(text);
}

BlQK_Image::BlQK_Image(const BlQK_Image& other)
    : BlQK(), Highlightable(), picture_(other.picture_), sourceName_(other.sourceName_) {}

BlQK* BlQK_Image::Clone() const { return new BlQK_Image(*this); }

u32 BlQK_Image::GetStoredSize() const {
    // Must match Write byte for byte: the type byte, the picture's record (4 bytes plus its byte
    // count), the counted length's own size, and the name without a terminator. For example, a
    // 1000-byte picture named '.png' gives 1 + 4 + 1000 + StreamSize(4) + 4.
    return 1 + 4 + picture_.ByteCount() + CountedLength::StreamSize(sourceName_.Length()) + sourceName_.Length();
}

bool BlQK_Image::Write(IWrStream* s) {
    // The name bytes are skipped when the name is empty. The chain of writes stops at the first
    // one that fails.
    return WriteTypeByte(s) && picture_.Write(*s) && CountedLength::Write(*s, sourceName_.Length()) &&
           (sourceName_.IsEmpty() || s->Write(sourceName_.Text(), sourceName_.Length()));
}

void BlQK_Image::AddPayloadSize(PayloadSizeCounters& c) const { c[0] += GetStoredSize(); }

void BlQK_Image::Fit(bool firstOnLine, u32 from, CharStyleStack*, const StyleParagr*, GrCont*, i32* lineHeight,
                     i32*, i32* remaining, u32* end) {
    // The picture is one position long, so layout only ever starts at its offset 0.
    Requirement(from == 0, "BTP");
    const i32 w = picture_.width;
    // A picture wider than the space left moves to the next line, unless it starts the line; there
    // it is placed anyway and can drive remaining negative. Example with width 300 and remaining
    // 200: when not first, end is 0; when first, remaining becomes -100.
    if (w > *remaining && !firstOnLine) {
        *end = 0;
        return;
    }
    *remaining -= w;
    *end = 1;
    const i32 h = picture_.height;
    // The first element on a line sets the line height outright; later elements only raise it.
    if (firstOnLine || h > *lineHeight)
        *lineHeight = h;
}

// The offset is 0 (before the picture) or 1 (after it). Stepping past either end leaves both
// offset and x unchanged.
void BlQK_Image::StepOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    if (*offset == 0) {
        *offset = 1;
        *x += picture_.width;
    }
}

void BlQK_Image::StepBackOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    if (*offset == 1) {
        *offset = 0;
        *x -= picture_.width;
    }
}

i32 BlQK_Image::GetWidthOfPart(u32 from, u32 to, const CharStyle*, GrCont*) {
    Requirement(from == 0 && to == 1, "BTPEgW");
    return picture_.width;
}

void BlQK_Image::Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32, const CharStyle*,
                       const StyleParagr*, GrCont* gc) {
    if (from == to)
        return;
    DocumentLockScope lock;
    const i32 W = picture_.width;
    const i32 H = picture_.height;
    // Centres the picture vertically. A line of 30 with a picture of 21 gives top 4 and bottom 5,
    // so the odd pixel goes below. A picture taller than the line gives negative bands, and those
    // are not filled.
    const i32 top = (lineHeight - H) >> 1;
    const i32 bottom = lineHeight - H - top;
    const bool highlighted = IsHighlighted();
    // The bands above and below are filled with the page background, inverted when the picture is
    // highlighted, so the whole line-high box shows the selection. The picture's own rectangle is
    // inverted after it is drawn.
    if (top > 0)
        FillWithInverse(gc, origin->x, origin->y, origin->x + W, origin->y + top, PageBackground(), highlighted);
    if (bottom > 0)
        FillWithInverse(gc, origin->x, origin->y + top + H, origin->x + W, origin->y + top + H + bottom,
                        PageBackground(), highlighted);
    POINT at{origin->x, origin->y + top};
    picture_.DrawAt(at, *gc);
    if (highlighted)
        gc->InvertRect(origin->x, origin->y + top, origin->x + W, origin->y + top + H);
}

bool BlQK_Image::WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) {
    // Both casts must succeed. The page's file name gives the side file's folder and stem, and the
    // export walk numbers the pictures and keeps their files. Any other stream or walk writes
    // nothing and returns false.
    FileBinWr* page = dynamic_cast<FileBinWr*>(s);
    HtmlExportWalk* exportWalk = dynamic_cast<HtmlExportWalk*>(walk);
    if (!page || !exportWalk)
        return false;
    HeadCollector head;
    // Writing the bytes into HeadCollector keeps only the signature, which SafePictureExtension
    // reads.
    picture_.WriteBytes(head);
    // Beside the page, named after it: its folder, its name without the
    // extension, "_im_", the picture's number and extension; a page name
    // near the longest a name may be gives up its end for the ending.
    const StringA& pagePath = page->name;
    const std::string pageFile(pagePath.Text(), pagePath.Length());
    // For example, 'out/report.htm' gives folder 'out/' and stem 'report'. A name without '/' gets
    // an empty folder, and a stem without '.' is kept whole.
    const size_t slash = pageFile.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pageFile.substr(0, slash + 1);
    std::string stem = pageFile.substr(folder.size());
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    // No browser shows a metafile: the page gets its picture as PNG.
    const bool drawn = picture_.IsMetafile();
    // pictureCounter is raised before it is used, so the first picture of an export is numbered 1,
    // giving for example 'report_im_1.png'.
    const std::string src = pel::NameWithEnding(
        stem, "_im_" + std::to_string(++exportWalk->pictureCounter) +
                  (drawn ? ".png" : SafePictureExtension(sourceName_.Text(), head.head, head.count)));
    const std::string path = folder + src;

    auto side = std::make_unique<FileBinWr>(path.c_str(), FileBinWr::SafeReplace);
    if (!side->IsOpen()) {
        // Only the first open error is kept on the walk, so later failures do not hide the first
        // cause.
        if (!exportWalk->sideFileError)
            exportWalk->sideFileError = side->openError;
        return false;
    }
    // On a write failure the unique_ptr destroys the writer without handing it to the walk.
    if (!(drawn ? picture_.WriteAsPng(*side) : picture_.WriteBytes(*side)))
        return false;  // abandoned with the side file's writer
    // From here on, the walk owns the side file.
    if (!exportWalk->KeepSideFile(std::move(side)))
        return false;

    char size[48];
    // The 48-byte buffer has room for the literal text plus any two i32 values.
    const int n = std::snprintf(size, sizeof size, "%d height=%d src=\"", picture_.width, picture_.height);
    // The src goes through WriteHtmlUrl because the stem comes from the page's file name. The
    // result is <img width=W height=H src="...">.
    return WriteHtmlLiteral(s, "<img width=") && s->Write(size, u32(n)) &&
           WriteHtmlUrl(s, src.data(), u32(src.size())) && WriteHtmlLiteral(s, "\">");
}
