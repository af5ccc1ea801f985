/*
 * Builds each font kind's HFONT through one CreateFontA call with normal weight, no styling and
 * device output precision. GrCont gets factories whose sizes are multiplied by its scale, and
 * TextHeight measures "X" with the font selected.
 */
#include "graphics/Fonts.h"

#include "graphics/Selections.h"

i32 CFont::TextHeight(GrCont& gc) {
    // The font is selected through a GdiSelection held for the scope of the measurement.
    GdiSelection select(gc, GetHandle());
    SIZE size{0, 0};
    GetTextExtentPoint32A(gc.DC(), "X", 1, &size);
    return size.cy;
}

OwnedFont::OwnedFont(i32 height, i32 width, i32 charset, i32 quality, i32 pitch, const char* face) {
    font_ = CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset), OUT_DEVICE_PRECIS,
                        CLIP_DEFAULT_PRECIS, static_cast<DWORD>(quality), static_cast<DWORD>(pitch), face);
}

FontNormal::FontNormal() : OwnedFont(12, 6, ANSI_CHARSET, DEFAULT_QUALITY, VARIABLE_PITCH, "MS Sans Serif") {}

FontExperim::FontExperim(i32 h) : OwnedFont(h, 4, ANSI_CHARSET, PROOF_QUALITY, VARIABLE_PITCH, "Times New Roman") {}

FontFixedPitch::FontFixedPitch(i32 cellHeight)
    : OwnedFont(cellHeight, 0, ANSI_CHARSET, DEFAULT_QUALITY, FIXED_PITCH, "MS Sans Serif") {}

FontFixedPitchArial::FontFixedPitchArial(i32 size)
    : OwnedFont(-size, 0, RUSSIAN_CHARSET, DEFAULT_QUALITY, FIXED_PITCH, "Arial") {}

// The size is multiplied by the scale: 10 at scale 2 gives 20, requested as height -20.
FontFixedPitchArial* GrCont::NewFontFixedPitchArial(i32 size) { return new FontFixedPitchArial(size * Scale()); }

FontFixedPitchArial* GrCont::NewFontFixedPitchArialForRect(const Rectl& r) {
    return NewFontFixedPitchArial(r.bottom - r.top);
}

// The rectangle's height times the scale becomes the positive cell height.
FontFixedPitch* GrCont::NewFontFixedPitchForRect(const Rectl& r) {
    return new FontFixedPitch((r.bottom - r.top) * Scale());
}
