/*
 * Converts point sizes to pixels and creates and frees the GDI fonts for the style records.
 */
#include "document/StyleDevice.h"

#include "document/StyleNames.h"
#include "graphics/GrCont.h"
#include "win/gdi.h"

// Zoom 32 at 96 pixels per inch: points × 32 × 96 / 2304, which is four thirds, so 12 points give
// 16 pixels.
static i32 PointsToPixelsAtDefault(i32 points) { return MulDiv(points * 32, 96, 2304); }

i32 StylePointsToPixelsX(i32 points) {
    return sharedGrCont ? sharedGrCont->PointsToPixelsX(points) : PointsToPixelsAtDefault(points);
}

i32 StylePointsToPixelsY(i32 points) {
    return sharedGrCont ? sharedGrCont->PointsToPixelsY(points) : PointsToPixelsAtDefault(points);
}

// OUT_OUTLINE_PRECIS: outline fonts.
static constexpr DWORD kOutlinePrecision = 8;

HFONT CreateStyleFont(i32 height, bool bold, u8 italic, const StringA& face) {
    // A width of 0 lets GDI choose the width from the height.
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0, DEFAULT_CHARSET, kOutlinePrecision,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, StyleNameText(face));
}

void DeleteStyleFont(HFONT font) { DeleteObject(font); }
