// The cached device pixels of a paragraph style, as the layout reads them.
#pragma once

#include "document/StyleParagr.h"

// Each reads one value the style has already turned into device pixels by taking the interface
// part of the style that holds it; nothing is computed here, so a change of zoom shows only once
// the style's cache follows.
inline i32 MarginLeftPixels(const StyleParagr& s) { return static_cast<const StyleParagrMarginLeftI&>(s).Pixels(); }
inline i32 MarginRightPixels(const StyleParagr& s) { return static_cast<const StyleParagrMarginRightI&>(s).Pixels(); }
inline i32 MarginTopPixels(const StyleParagr& s) { return static_cast<const StyleParagrMarginTopI&>(s).Pixels(); }
inline i32 LineMarginPixels(const StyleParagr& s) { return static_cast<const StyleYLineMarginsI&>(s).Pixels(); }
inline i32 FirstLineIndentPixels(const StyleParagr& s) { return static_cast<const StyleFirstLineIndentI&>(s).Pixels(); }
// The alignment code is compared by the layout against its left, centre, right and justify
// constants.
inline u8 Alignment(const StyleParagr& s) { return static_cast<const StyleAlignI&>(s).Align(); }
