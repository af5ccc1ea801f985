// The style post: an invisible tag that switches the running character
// style. Walks push its index going forward and pop it going back.
#pragma once

#include "document/BlQK.h"

// Set while the HTML export has a "<span class=s" open that no end tag has
// closed; style posts set it, paragraph ends clear it.
extern bool htmlSpanOpen;
// Starts an HTML export: no span is open, whatever an interrupted export
// left behind.
void BeginHtmlExport();

class BlQKTagStylePostA : public BlQK {
public:
    u16 style;

    // Interns c in the character styles and keeps its index.
    explicit BlQKTagStylePostA(const CharStyle& c);
    explicit BlQKTagStylePostA(u16 charStyleIndex) : style(charStyleIndex) {}
    // A style post read from its payload, or null on a short read (the
    // stream's good byte tells the outcome).
    static BlQKTagStylePostA* ReadPayload(IRdStream& s);

    bool IsStylePost() const override { return true; }
    u16 GetStyleIndex() const override { return style; }
    void SetStyleIndex(u16 c) override { style = c; }

    BlQK* Clone() const override { return new BlQKTagStylePostA(style); }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kStylePost; }
    u32 GetStoredSize() const override { return 3; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void PushStyle(CharStyleStack* styles) override;
    void PopStyle(CharStyleStack* styles) override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
    bool IsStyleTag() const override { return true; }

    const CharStyle& GetCharStyle() const;
};
