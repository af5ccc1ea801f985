// What the two kinds of sound block share: the element, the sound interface,
// the format index, the highlight and the wave envelope, and the layout,
// caret and painting that follow from the envelope (one pixel per point).
#pragma once

#include "document/BlQK.h"
#include "document/SoundBlockEnvelope.h"
#include "document/WaveFormatData.h"

class BlQKSound : public BlQK, public ISndBlock, public WaveFormatData, public Highlightable {
public:
    SoundBlockEnvelope envelope;

    u32 GetLength() const override { return 1; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return Range(); }
    void SetMarks(MarkRange marks) override { Keep(marks); }
    bool IsContent() const override { return true; }
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent, const CharStyle* style,
               const StyleParagr* paragraphStyle, GrCont* gc) override;
    bool UpdatePosition() override;
    void MovedTo(DataQK* owner) override;
    i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    i32 GetWidth(const CharStyle* style, GrCont* gc) override;
    // 16 * 2^z + 1 pixels for the style's vertical zoom z.
    i32 GetHeight(const CharStyle* style, GrCont* gc) override;
    i32 GetHeightOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    BlQK* ClonePart(u32 from, u32 to) const override;

    EnvelopePair GetExtrema() override { return envelope.GetExtrema(); }
    void AddExtremaToGroup(const EnvelopePair* pair) override { envelope.AddExtremaToGroup(pair); }
    // The previous element when it has this block's type code.
    ISndBlock* GetPrevBlock() override;
    bool HasEnvelopePoints() override { return envelope.HasPoints(); }
    bool IsGroupIncomplete() override { return envelope.IsGroupIncomplete(); }
    bool EnvelopePointsPending() const override { return envelope.envelope.ticket != 0; }

protected:
    // Builds a block of kind T from a record after its type byte; null, and
    // nothing kept, when the record is short or damaged.
    template <class T>
    static T* ReadOrNull(IRdStream& s, ISizeAccount* owner) {
        s.good = 1;
        T* b = new T(s, owner);
        if (s.good) return b;
        delete b;
        return nullptr;
    }

    BlQKSound(u8 formatIndex, ISizeAccount* owner);
    BlQKSound(u8 formatIndex, ISizeAccount* owner, i32 n, const i16* samples);
    BlQKSound(u8 formatIndex, IRdStream& s, ISizeAccount* owner);
    // A copy of source's format index and envelope.
    explicit BlQKSound(const BlQKSound& source);

    // The envelope's columns with the style's sound colours, inverted while
    // the block is highlighted; wave: the live recording picture's form.
    void PaintEnvelope(const POINT* origin, i32 above, i32 height, bool wave, const CharStyle* style,
                       GrCont* gc) const;
    const char* partCode_ = "BELP_11";
};
