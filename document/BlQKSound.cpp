/*
 * Shared element behaviour of sound blocks. A block is one position long, as wide as its
 * envelope's points at the level the current style sets, and as tall as the style's vertical zoom
 * gives. Fit takes the whole block or none of it, and the caret steps over it by that width.
 * Painting draws the envelope in the style's sound colours, inverting them only while the block is
 * highlighted. The copy constructor starts the block unlinked and unmarked.
 */
#include "document/BlQKSound.h"

#include "document/CharStyle.h"
#include "document/CharStyleStack.h"
#include "document/DataQK.h"
#include "document/ElementPainting.h"
#include "foundation/Requirement.h"
#include "graphics/ColourWithInverse.h"

BlQKSound::BlQKSound(u8 formatIndex, ISizeAccount* owner)
    : WaveFormatData(formatIndex), envelope(this, this, owner) {}

BlQKSound::BlQKSound(u8 formatIndex, ISizeAccount* owner, i32 n, const i16* samples)
    : WaveFormatData(formatIndex), envelope(this, this, owner, n, samples) {}

BlQKSound::BlQKSound(u8 formatIndex, IRdStream& s, ISizeAccount* owner)
    : WaveFormatData(formatIndex), envelope(this, this, s, owner) {}

// Fresh BlQK and Highlightable bases mean the copy has no neighbours and no highlight; only the
// format, the envelope and the part code come from source.
BlQKSound::BlQKSound(const BlQKSound& source)
    : BlQK(), ISndBlock(), WaveFormatData(source), Highlightable(), envelope(this, this, source.envelope),
      partCode_(source.partCode_) {}

void BlQKSound::Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont* gc,
                    i32* lineHeight, i32*, i32* remaining, u32* end) {
    Requirement(from == 0, "BELP");
    const CharStyle& style = styles->GetTop();
    // A block of width 0 always fits and leaves the remaining room and the line height alone.
    const i32 n = envelope.ApplyLevelFromStyle(&style);
    if (n == 0) {
        *end = 1;
        return;
    }
    // A block too wide for the rest of the line is pushed to the next one, unless it is the first
    // element there. For example, with 50 pixels left and n = 80, a first block leaves remaining
    // at -30.
    if (n > *remaining && !firstOnLine) {
        *end = 0;
        return;
    }
    *remaining -= n;
    *end = 1;
    const i32 h = GetHeight(&style, gc);
    if (firstOnLine || h > *lineHeight) *lineHeight = h;
}

void BlQKSound::StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) {
    // Only offset 0 moves, to 1, adding the width; any other offset is left alone.
    if (*offset != 0) return;
    *offset = 1;
    *x += GetWidth(&styles->GetTop(), gc);
}

void BlQKSound::StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) {
    // Only offset 1 moves back to 0, taking off the width.
    if (*offset != 1) return;
    *offset = 0;
    *x -= GetWidth(&styles->GetTop(), gc);
}

void BlQKSound::PaintEnvelope(const POINT* origin, i32 above, i32 height, bool wave, const CharStyle* style,
                              GrCont* gc) const {
    // The colours are changed in place in the style's shared objects, so the lock covers the whole
    // change and the draw.
    DocumentLockScope lock;
    ColourWithInverse& colour = style->soundColour.GetColor();
    ColourWithInverse& background = style->soundBackground.GetColor();
    // The flags are saved before the change and restored after the draw, so the style's colours
    // are not left inverted.
    const u8 colourInverse = colour.useInverse, backgroundInverse = background.useInverse;
    if (IsHighlighted()) colour.useInverse = background.useInverse = 1;
    if (wave)
        envelope.PaintWaveColumns(*origin, above, height, *gc, colour, background, *style);
    else
        envelope.PaintColumns(*origin, height, *gc, colour, background, *style);
    colour.useInverse = colourInverse;
    background.useInverse = backgroundInverse;
}

void BlQKSound::Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32, const CharStyle* style,
                      const StyleParagr*, GrCont* gc) {
    // Nothing is drawn unless the display style applies and the part is nonempty; the line height
    // serves as the envelope height, with nothing above.
    if (ApplyDisplayStyle(style) && from != to) PaintEnvelope(origin, 0, lineHeight, false, style, gc);
}

bool BlQKSound::UpdatePosition() {
    // The position is recomputed, but the block always reports no change, so UpdateNextPosition on
    // its predecessor returns false.
    RecomputePosition();
    return false;
}

void BlQKSound::MovedTo(DataQK* owner) { envelope.owner = owner; }

i32 BlQKSound::GetWidthOfPart(u32 from, u32 to, const CharStyle*, GrCont*) {
    // Only the whole block can be measured; the failure code is the one this block keeps.
    Requirement(from == 0 && to == 1, partCode_);
    return envelope.PointsAtLevel();
}

i32 BlQKSound::GetWidth(const CharStyle*, GrCont*) { return envelope.PointsAtLevel(); }

// Example: z = 0 gives 128 / 8 + 1 = 17, and z = 1 gives 33.
i32 BlQKSound::GetHeight(const CharStyle* style, GrCont*) { return (16 << (style->waveVert.Level() + 3)) / 8 + 1; }

i32 BlQKSound::GetHeightOfPart(u32, u32, const CharStyle* style, GrCont* gc) { return GetHeight(style, gc); }

BlQK* BlQKSound::ClonePart(u32, u32) const {
    // A sound block cannot be copied in parts.
    Requirement(false, "BLP48_2");
    return nullptr;
}

ISndBlock* BlQKSound::GetPrevBlock() {
    // The type code is compared first, so another kind of sound block before this one yields null
    // rather than a link.
    if (prev == nullptr || prev->GetTypeCode() != GetTypeCode()) return nullptr;
    return dynamic_cast<BlQKSound*>(prev);
}
