// The outer frame of a document: a frame tag opens it and a frame end closes
// it. Neither is ever stored nor fitted into a line.
#pragma once

#include "document/BlQK.h"

class BlQKTagFrame : public BlQK {
public:
    BlQK* Clone() const override { return new BlQKTagFrame; }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kFrame; }
    u32 GetStoredSize() const override { return 1; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override { return WriteTypeByte(s); }
    // Reports "BTF_notappl4"; *end stays as it was.
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    // The payload reader: there is no payload.
    bool ReadPayload(IRdStream*) { return true; }
};

class BlQKTagFrameEnd : public BlQK {
public:
    // A frame end is never copied: "not applicable" and null.
    BlQK* Clone() const override;
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kFrameEnd; }
    u32 GetStoredSize() const override { return 1; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override { return WriteTypeByte(s); }
    // Reports "not applicable"; *end := 1.
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    bool ReadPayload(IRdStream*) { return true; }
};
