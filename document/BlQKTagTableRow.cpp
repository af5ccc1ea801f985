/*
 * Implements the table end, row start and row end tags. None of them can be cloned in part, and
 * Fit on any of them raises a Requirement. A row writes a line break to the text side streams and
 * then its type byte. The HTML output of the tags is fixed markup fragments.
 */
#include "document/BlQKTagTableRow.h"

#include "document/BlQKTagTable.h"
#include "document/HtmlText.h"
#include "foundation/Requirement.h"

namespace {
BlQK* NotApplicable() {
    Requirement(false, "not applicable");
    return nullptr;
}
}  // namespace

void WriteTableLineBreak(IWrStream* s) {
    static const WCHAR kCrLf[] = {u'\r', u'\n'};
    static const char kCrLfAnsi[] = "\r\n";
    // Streams without the text side interface get nothing. The Write results are ignored.
    IWrStreamAuxTxt* aux = dynamic_cast<IWrStreamAuxTxt*>(s);
    if (!aux)
        return;
    if (IWrStream* a = aux->AnsiTextStream())
        a->Write(kCrLfAnsi, 2);
    if (IWrStream* w = aux->WideTextStream()) {
        // UTF-16 little-endian: CR and LF each as a low byte followed by a zero high byte.
        u8 b[4] = {u8(kCrLf[0]), 0, u8(kCrLf[1]), 0};
        w->Write(b, 4);
    }
}

BlQKTagTableEnd::BlQKTagTableEnd(BlQKTagTable* t) : table(t) {
    if (t)
        t->end = this;
}

BlQK* BlQKTagTableEnd::ClonePart(u32, u32) const { return NotApplicable(); }

void BlQKTagTableEnd::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "no use");
}

bool BlQKTagTableEnd::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    // Closes the table and then the enclosing div.
    return WriteHtmlLiteral(s, "\n</table>\n</div>\n");
}

BlQK* BlQKTagTableRow::ClonePart(u32, u32) const { return NotApplicable(); }

bool BlQKTagTableRow::Write(IWrStream* s) {
    WriteTableLineBreak(s);
    return WriteTypeByte(s);
}

void BlQKTagTableRow::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "no use");
}

bool BlQKTagTableRow::WriteHtml(IWrStream* s, HtmlWalk_Iter*) { return WriteHtmlLiteral(s, "\n<tr>"); }

BlQK* BlQKTagTableRowEnd::ClonePart(u32, u32) const { return NotApplicable(); }

void BlQKTagTableRowEnd::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "no use");
}

bool BlQKTagTableRowEnd::WriteHtml(IWrStream* s, HtmlWalk_Iter*) { return WriteHtmlLiteral(s, "</tr>"); }
