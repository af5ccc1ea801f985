// The tool bar's six choice lists: font family, font height (editable),
// view zoom, sound format (built for its height alone, shown nowhere) and
// the two scales of the sound-wave display. Each fixes its items, its
// initial text and value, its smallest text width and the command code it
// hands the controller's two stages when an item is chosen:
//   101 zoom, 102 font family, 103 font height, 104 sound format,
//   105 horizontal wave scale, 106 vertical wave scale.
#pragma once

#include <span>

#include "graphics/Backgrounds.h"
#include "graphics/Pixmaps.h"
#include "widgets/ChoiceListEd.h"
#include "win/gdi.h"

// The look of the lists' fields: the three field icons and the four field
// backgrounds (plain, zoom, horizontal and vertical wave scale). Every field
// is filled with the tool bar's own ground, so that the icons blend in, and
// holds a white inner box outlined light, or grey under the pointer.
struct ToolBarFieldLooks {
    explicit ToolBarFieldLooks(GrCont& gc);
    ToolBarFieldLooks(const ToolBarFieldLooks&) = delete;
    ToolBarFieldLooks& operator=(const ToolBarFieldLooks&) = delete;

    PixmapFast zoomIcon;        // 560, 9 x 15
    PixmapFast waveWidthIcon;   // 561, 13 x 16
    PixmapFast waveHeightIcon;  // 562, 5 x 13
    BackgroundWithIntRectBPer1l plain;
    BackgroundWithIntRectBPer1l zoom;
    BackgroundWithIntRectBPer1l waveHoriz;
    BackgroundWithIntRectBPer1l waveVert;
};

// What every list of the tool bar is built with.
struct ToolBarListParts {
    TipServerA* tips;
    Window* owner;
    GrCont* gc;
    IDeviceCIn2Stages* device;
};

// The font families the display offers, in the system's order; a name equal
// to the one added just before it (a family reported for several character
// sets) is added once.
using FontFamilyEnumerator = int (*)(HDC, LOGFONTA*, FONTENUMPROCA, LPARAM, DWORD);
void AddFontFamilies(DropListModel& model, HDC dc, FontFamilyEnumerator enumerate = EnumFontFamiliesExA);

class ChoiceListDrD_FontFamily : public ChoiceListDrD {
public:
    ChoiceListDrD_FontFamily(i32 minHeight, i32 maxHeight, const ToolBarListParts& parts,
                             BackgroundWithIntRectBPer1l* background);
    u32 CommandCode() override { return 102; }
};

// Up to two typed digits; a chosen value below 4 goes on as "4".
class ChoiceListDrDEdDigits_FontHeight : public ChoiceListDrDEdDigits {
public:
    static constexpr i32 kMinimum = 4;
    ChoiceListDrDEdDigits_FontHeight(i32 minHeight, i32 maxHeight, const ToolBarListParts& parts,
                                     BackgroundWithIntRectBPer1l* background, IKBDistributor* keyboard);
    u32 CommandCode() override { return 103; }
};

// The two sound-wave scale lists stand in the bar's last row, whose bottom
// pixel line is the bar's own border: their field fills every line above
// it and leaves that one to the bar.
class ChoiceListDrD_WaveScale : public ChoiceListDrD {
public:
    using ChoiceListDrD::ChoiceListDrD;
    void Paint() override;
    void PaintRect(const Rectl& clip) override;
};

// A list whose items are fixed: its smallest text width, first text and
// value, its items in display order and the command code it hands on.
struct ToolBarListItem {
    const char* text;
    i32 value;
};
struct FixedToolBarList {
    u32 commandCode;
    i32 minTextWidth;
    const char* text;
    u32 value;
    std::span<const ToolBarListItem> items;
};
void AddToolBarListItems(DropListModel& model, std::span<const ToolBarListItem> items);

// The tool-bar list built on Base from the fixed description list.
template <class Base, const FixedToolBarList& list>
class ToolBarListOf : public Base {
public:
    ToolBarListOf(i32 minHeight, i32 maxHeight, const ToolBarListParts& parts, BackgroundWithIntRectBPer1l* background)
        : Frame(Rectl(), background),
          Base(minHeight, maxHeight, list.minTextWidth, list.text, list.value, parts.tips, parts.owner, parts.gc,
               background, parts.device) {
        AddToolBarListItems(this->model, list.items);
    }
    u32 CommandCode() override { return list.commandCode; }
};

extern const FixedToolBarList kZoomList;
extern const FixedToolBarList kSoundFormatList;
extern const FixedToolBarList kWaveHorizList;
extern const FixedToolBarList kWaveVertList;

// Values in the graphics context's zoom unit, 32 meaning 100 %.
using ChoiceListDrD_Zoom = ToolBarListOf<ChoiceListDrD, kZoomList>;
using ChoiceListDrD_SoundFormat = ToolBarListOf<ChoiceListDrD, kSoundFormatList>;
// Values: the power of two of the scale (0 is 100 %), negative ones stored
// in the value's 32 bits.
using ChoiceListDrD_WaveDimHoriz = ToolBarListOf<ChoiceListDrD_WaveScale, kWaveHorizList>;
using ChoiceListDrD_WaveDimVert = ToolBarListOf<ChoiceListDrD_WaveScale, kWaveVertList>;
