// A picture standing in a line of text, one position long. It keeps the
// picture file's bytes unchanged (so the document stores the file and the
// HTML export writes it back as a side file), the picture decoded from them,
// and a short source name: the picture file's extension, which ends the side
// file's name.
#pragma once

#include <string>

#include "document/BlQK.h"
#include "foundation/StringA.h"
#include "graphics/ImageByOle.h"

class BlQK_Image : public BlQK, public Highlightable {
public:
    // The picture of the next n bytes of src; name (null: empty) is the
    // source name. Use the element only when IsLoaded.
    BlQK_Image(IRdStream& src, u32 n, const char* name, GrCont& gc);
    // The payload reader: the stored picture, then the counted source name
    // (left empty by a short read).
    BlQK_Image(IRdStream& s, GrCont& gc);
    // Shares the picture and its bytes; copies the source name.
    BlQK_Image(const BlQK_Image& other);
    ~BlQK_Image() override = default;

    bool IsLoaded() const { return picture_.IsLoaded(); }
    const StringA& SourceName() const { return sourceName_; }
    const ImageByOle& Picture() const { return picture_; }

    BlQK* Clone() const override;
    BlQK* ClonePart(u32, u32) const override { return nullptr; }
    u32 GetTypeCode() const override { return BlQKType::kImage; }
    u32 GetStoredSize() const override;
    u32 GetLength() const override { return 1; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return Range(); }
    void SetMarks(MarkRange marks) override { Keep(marks); }
    bool Write(IWrStream* s) override;

    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent, const CharStyle* style,
               const StyleParagr* paragraphStyle, GrCont* gc) override;
    bool ApplyDisplayStyle(const CharStyle*) override { return true; }
    bool IsContent() const override { return true; }
    void AddPayloadSize(PayloadSizeCounters& c) const override;
    // Writes the picture's bytes to a side file beside the page s is writing
    // (a metafile drawn as a PNG file instead, which browsers show) and an
    // <img> naming it. s must be the page's file writer and walk the export's
    // walk.
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;

    i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    i32 GetWidth(const CharStyle*, GrCont*) override { return picture_.width; }
    i32 GetHeight(const CharStyle*, GrCont*) override { return picture_.height; }
    i32 GetHeightOfPart(u32, u32, const CharStyle*, GrCont*) override { return picture_.height; }

private:
    ImageByOle picture_;
    StringA sourceName_;
};

// The extension the side file of a picture gets: the source name when it is
// "." followed by 1 to 5 ASCII letters or digits, else the extension of the
// picture type the bytes start with (".img" when none is recognised). A
// source name comes from the document file and must never reach outside the
// export's folder.
std::string SafePictureExtension(const char* sourceName, const u8* head, u32 headBytes);

// The body reader's reader of a picture record: the element when its picture
// loads, else null. Pixel sizes are taken with the context given to
// RegisterImageElementReader, else with the shared graphics context; with
// neither there is no element.
BlQK* ReadImagePayload(IRdStream& s);
// Names the context pictures are read with (null: the shared graphics
// context) and installs ReadImagePayload again; gc must outlive every read.
void RegisterImageElementReader(GrCont* gc);
