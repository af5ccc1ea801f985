/*
 * Implements the style post, an element that stores one character-style index. It serialises as a
 * type byte followed by the index in two little-endian bytes. It pushes onto the style stack when
 * layout or a forward walk passes it, and pops when a walk steps back. In HTML it opens a span,
 * and the shared htmlSpanOpen flag ties that span to the paragraph end, which closes it.
 */
#include "document/BlQKStylePost.h"

#include <new>

#include "document/CharStyleStack.h"
#include "document/HtmlText.h"
#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

bool htmlSpanOpen = false;

void BeginHtmlExport() { htmlSpanOpen = false; }

BlQKTagStylePostA::BlQKTagStylePostA(const CharStyle& c) : style(globalStyleTables->charStyles.FindOrAdd(c)) {}

BlQKTagStylePostA* BlQKTagStylePostA::ReadPayload(IRdStream& s) {
    // The element exists before the read, so the failure path has to delete it; index 0 is
    // overwritten on success.
    BlQKTagStylePostA* e = new BlQKTagStylePostA(u16(0));
    u8 b[2];
    // good reflects this read only, as 1 or 0, so a caller can tell a short read from other null
    // results.
    s.good = s.Read(b, 2) ? 1 : 0;
    if (!s.good) {
        delete e;
        return nullptr;
    }
    // Low byte first: bytes 0x34 then 0x12 give index 0x1234.
    e->style = u16(b[0] | (b[1] << 8));
    return e;
}

const CharStyle& BlQKTagStylePostA::GetCharStyle() const { return globalStyleTables->charStyles.Get(style); }

bool BlQKTagStylePostA::Write(IWrStream* s) {
    u8 rec[3] = {u8(BlQKType::kStylePost), u8(style), u8(style >> 8)};
    return s->Write(rec, 1) && s->Write(rec + 1, 2);
}

void BlQKTagStylePostA::Fit(bool, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont*, i32*, i32*, i32*,
                            u32* end) {
    // A style post is one unit long and has no width, so fitting starts at offset 0 and always
    // consumes that unit.
    Requirement(from == 0, "BTSPT");
    PushStyle(styles);
    *end = 1;
}

void BlQKTagStylePostA::StepOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    if (*offset == 0) {
        *offset = 1;
        PushStyle(styles);
    }
}

void BlQKTagStylePostA::StepBackOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    if (*offset == 1) {
        *offset = 0;
        PopStyle(styles);
    }
}

void BlQKTagStylePostA::PushStyle(CharStyleStack* styles) { styles->PushIfStylePost(this); }
void BlQKTagStylePostA::PopStyle(CharStyleStack* styles) { styles->PopIfStylePost(this); }

bool BlQKTagStylePostA::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    // Spans never nest: a new style first closes the span the previous style post opened.
    if (htmlSpanOpen && !WriteHtmlLiteral(s, "</span>"))
        return false;
    if (!WriteHtmlLiteral(s, "<span class=s") || !WriteHtmlIndexClose(s, style))
        return false;
    htmlSpanOpen = true;
    return true;
}
