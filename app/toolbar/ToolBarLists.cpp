/*
 * Supplies the looks and contents of the tool bar's choice lists. It provides field backgrounds
 * that reserve room for an icon, fixed item tables read through FixedToolBarList descriptions, and
 * font families taken from the display. It also supplies a paint override that keeps the
 * sound-wave scale lists off the bar's bottom border line. Each list gets its background and parts
 * from the bar, then fills its base class's model once, at construction.
 */
#include "app/toolbar/ToolBarLists.h"

#include <algorithm>
#include <cstring>

#include "document/ElementPainting.h"

#include "graphics/LookSet.h"

namespace {

// Inner box of a field: from the field's edges by (left, 7, -2, -7).
Rectl InnerOffsets(i32 left) { return Rectl(left, 7, -2, -7); }

// Icons stand 2 pixels from the field's left edge.
constexpr i32 kIconInset = 2;

// Each text is padded to four characters and its value equals the number shown; after 19 the list
// jumps to 24, 36, 48, 64 and 72.
constexpr ToolBarListItem kFontHeightItems[] = {
    {"  6 ", 6},  {"  7 ", 7},  {"  8 ", 8},  {"  9 ", 9},  {" 10 ", 10}, {" 11 ", 11}, {" 12 ", 12},
    {" 13 ", 13}, {" 14 ", 14}, {" 15 ", 15}, {" 16 ", 16}, {" 17 ", 17}, {" 18 ", 18}, {" 19 ", 19},
    {" 24 ", 24}, {" 36 ", 36}, {" 48 ", 48}, {" 64 ", 64}, {" 72 ", 72}};
// These values are in the zoom unit where 32 means 100 %, so 150 % is 1.5 × 32 = 48 and 800 % is 8
// × 32 = 256.
constexpr ToolBarListItem kZoomItems[] = {{"800%", 256}, {"400%", 128}, {"300%", 96}, {"200%", 64},
                                          {"150%", 48},  {"100%", 32},  {" 75%", 24}, {" 50%", 16}};
constexpr ToolBarListItem kSoundFormatItems[] = {
    {"12.2 kB/s Stereo", 19}, {"6.1 kB/s Stereo", 20}, {"0.6 kB/s Mono", 20}};
// Each value is the exponent of the scale's power of two: 1600 % is 2^4, giving 4, and 6.25 % is
// 2^-4, giving -4.
constexpr ToolBarListItem kWaveHorizItems[] = {{"1600%", 4}, {" 800%", 3},  {" 400%", 2},  {" 200%", 1},  {" 100%", 0},
                                               {"  50%", -1}, {"  25%", -2}, {"12.5%", -3}, {"6.25%", -4}};
constexpr ToolBarListItem kWaveVertItems[] = {{" 800%", 3},  {" 400%", 2},  {" 200%", 1}, {" 100%", 0},
                                              {"  50%", -1}, {"  25%", -2}, {"12.5%", -3}};

// The face name is copied into a zeroed buffer one byte longer than the field, so it is terminated
// even when it fills all LF_FACESIZE bytes. Returning 1 keeps the enumeration going.
int AddFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM param) {
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, font->lfFaceName, LF_FACESIZE);
    reinterpret_cast<DropListModel*>(param)->AddItem(name, 0);
    return 1;
}

}  // namespace

// The inner box starts 3 pixels in on a plain field. On an icon field it starts past the icon: the
// zoom field uses 13, and the horizontal wave field uses its icon's width plus 3 (13 + 3 = 16).
ToolBarFieldLooks::ToolBarFieldLooks(GrCont& gc)
    : zoomIcon(gc, u16{560}, 1),
      waveWidthIcon(gc, u16{561}, 1),
      waveHeightIcon(gc, u16{562}, 1),
      plain(&gc, true, &lookSet->sunkenFaceBrush, nullptr, &lookSet->whiteBrush, InnerOffsets(3), &lookSet->shadowPen,
            &lookSet->facePen),
      zoom(&gc, true, &lookSet->sunkenFaceBrush, &zoomIcon, &lookSet->whiteBrush, InnerOffsets(13),
           &lookSet->shadowPen, &lookSet->facePen),
      waveHoriz(&gc, true, &lookSet->sunkenFaceBrush, &waveWidthIcon, &lookSet->whiteBrush,
                InnerOffsets(waveWidthIcon.Width() + 3), &lookSet->shadowPen, &lookSet->facePen),
      waveVert(&gc, true, &lookSet->sunkenFaceBrush, &waveHeightIcon, &lookSet->whiteBrush,
               InnerOffsets(waveHeightIcon.Width() + 3), &lookSet->shadowPen, &lookSet->facePen) {
    // Only the three icon backgrounds get the 2-pixel left inset; the plain field has no icon.
    for (BackgroundWithIntRectBPer1l* b : {&zoom, &waveHoriz, &waveVert})
        b->insetLeft = kIconInset;
}

// The model's address travels as the callback's LPARAM, and AddFamily casts it back. The list is
// filled from the fonts present when this runs.
void AddFontFamilies(DropListModel& model, HDC dc, FontFamilyEnumerator enumerate) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfFaceName[0] = 0;
    wanted.lfPitchAndFamily = 0;
    enumerate(dc, &wanted, AddFamily, reinterpret_cast<LPARAM>(&model), 0);
}

// The text starts as "Arial" with value 0, the families are added once from the graphics context's
// device context, and the smallest text width is 114.
ChoiceListDrD_FontFamily::ChoiceListDrD_FontFamily(i32 minHeight, i32 maxHeight, const ToolBarListParts& parts,
                                                   BackgroundWithIntRectBPer1l* background)
    : Frame(Rectl(), background),
      ChoiceListDrD(minHeight, maxHeight, 114, "Arial", 0, parts.tips, parts.owner, parts.gc, background,
                    parts.device) {
    AddFontFamilies(model, parts.gc->DC());
}

// The initial text "14" and value 14 agree. The items are added after the base is built, because
// the model belongs to the base.
ChoiceListDrDEdDigits_FontHeight::ChoiceListDrDEdDigits_FontHeight(i32 minHeight, i32 maxHeight,
                                                                   const ToolBarListParts& parts,
                                                                   BackgroundWithIntRectBPer1l* background,
                                                                   IKBDistributor* keyboard)
    : Frame(Rectl(), background),
      ChoiceListDrDEdDigits(minHeight, maxHeight, 26, "14", 14, parts.tips, parts.owner, parts.gc, background,
                            parts.device, keyboard, 2, "4", kMinimum) {
    AddToolBarListItems(model, kFontHeightItems);
}

// The document is locked for the whole paint. The background covers every line but the bottom one,
// which stays the bar's border.
void ChoiceListDrD_WaveScale::Paint() {
    DocumentLockScope lock;
    if (Frame::background.painter)
        Frame::background.painter->Draw(Rectl(left, top, right, bottom - 1), extent, Frame::background.state);
    PaintContents();
}

// The clip's bottom is cut to the list's last line but one. For example, a clip ending at 93 on a
// list whose bottom is 93 repaints up to 92.
void ChoiceListDrD_WaveScale::PaintRect(const Rectl& clip) {
    ChoiceListDrD::PaintRect(Rectl(clip.left, clip.top, clip.right, std::min(clip.bottom, bottom - 1)));
}

// Each value is stored as u32, so the negative wave scale -1 becomes 0xFFFFFFFF.
void AddToolBarListItems(DropListModel& model, std::span<const ToolBarListItem> items) {
    for (const ToolBarListItem& i : items)
        model.AddItem(i.text, static_cast<u32>(i.value));
}

// Each description's initial text and value match one of its items; for example, zoom starts at
// "100%" with 32.
const FixedToolBarList kZoomList{101, 36, "100%", 32, kZoomItems};
const FixedToolBarList kSoundFormatList{104, 0, "12.2 kB/s Stereo", 19, kSoundFormatItems};
const FixedToolBarList kWaveHorizList{105, 36, "100%", 0, kWaveHorizItems};
const FixedToolBarList kWaveVertList{106, 36, "100%", 0, kWaveVertItems};
