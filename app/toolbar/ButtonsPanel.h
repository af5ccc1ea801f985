// The tool bar: the band across the top of the main window. At its left two
// vertical sliders with live level displays (playback volume, recording
// level); to their right a column of three rows of equal width:
//   row 1  Undo, Redo, the seven menu titles, New, Open, Save, and Print and
//          E-mail pushed to the right edge;
//   row 2  font family, font height, Bold, Italic, Underline, text and
//          background colour, the four alignments, Table, zoom;
//   row 3  Record, Go to start, Stop, Play, Go to end, the two scales of the
//          sound-wave display.
// Every button kicks one of the controller's command controllers and shows
// that controller's enabled and on states; the lists hand their command
// codes to the controller's two stages; every element but the menu titles
// carries a tip.
//
// The tool bar also holds the values that formatting and typing apply and
// shows the style at the caret (IToolBarValues); the workbench publishes it
// through globalToolBar. Its two sliders are the process-wide level
// indicators while it exists, and their values are read from the volume
// records when it is built and written back when it goes.
#pragma once

#include "app/toolbar/ButtonsPanelPixmapSet.h"
#include "app/toolbar/ToolBarColourButtons.h"
#include "app/toolbar/ToolBarLists.h"
#include "app/toolbar/ToolBarMenuTitles.h"
#include "editing/IToolBarValues.h"
#include "graphics/ColourWithInverse.h"
#include "view/IDragDropTarg.h"
#include "widgets/Buttons.h"
#include "widgets/FrameColumns.h"
#include "widgets/FrameLeaves.h"
#include "widgets/FrameRows.h"
#include "widgets/Potentiometer.h"

class ControllerA;
class IMixer_Route;
class IMouse;

// Where a point of the window lies for a dropped file.
enum class ToolBarDropPlace { Outside, Play, GoToEnd, Elsewhere };

class ButtonsPanel : public FrameHorizLTalInfFix, public IDragDropTarg, public IToolBarValues {
public:
    static constexpr i32 kMinRowHeight = 31;
    static constexpr i32 kVolumeSliderWidth = 29;
    static constexpr i32 kRecordingSliderWidth = 31;
    static constexpr int kTipCount = 29;
    // Knob travel margins and knob height of both sliders.
    static constexpr i32 kSliderMargin = 5;
    static constexpr i32 kKnobHeight = 7;

    // Builds, lays out over r (the tool bar keeps r's width and becomes as
    // high as its three rows), binds every button to the controller and
    // attaches the tips. root is the window's mouse distributor, which the
    // sliders hold while they are dragged; keyboard lends the keys to the
    // editable font-height list.
    ButtonsPanel(ControllerA& controller, TipServerA& tips, Window& owner, GrCont& gc, IMouse& root, const Rectl& r,
                 IKBDistributor& keyboard);
    // Writes the two slider values to the volume records (recording level
    // first), withdraws the level indicators and the sliders from the
    // controller, then destroys the widgets.
    ~ButtonsPanel() override;
    ButtonsPanel(const ButtonsPanel&) = delete;
    ButtonsPanel& operator=(const ButtonsPanel&) = delete;

    // The ground, then every child, under the document lock.
    void Paint() override;
    // The buttons paint only whole: any part asked for paints the whole bar.
    void PaintRect(const Rectl& clip) override;
    // left <= x < right and top <= y < bottom.
    bool ContainsPoint(i32 x, i32 y) const;
    // The tool bar takes every drop and ignores it.
    bool CanDrop(i32 x, i32 y) override { return ContainsPoint(x, y); }
    bool Drop(i32, i32, IDataObject*) override { return false; }
    // Play, Go to end, another place of the tool bar, or outside it.
    ToolBarDropPlace DropPlaceAt(i32 x, i32 y) const;
    // Every menu title in turn as if the pointer left it: normal caption,
    // its open drop-down closed.
    void CloseMenus();
    // Where the free space of the fullest row begins: the largest left edge
    // of the three rows' fillers.
    i32 GetWidth() override;
    // Each button's kick link to its command controller, its indicators in
    // that controller's lists; the sliders lent to the controller.
    void BindControllers(ControllerA& c);

    // ---- the values
    // The number at the start of the font-height text, at least 4.
    i32 GetFontHeight() override;
    i32 GetWaveDimHorizIndex() override { return static_cast<i32>(waveHoriz.value); }
    i32 GetWaveDimVertIndex() override { return static_cast<i32>(waveVert.value); }
    i32 GetZoomIndex() override { return static_cast<i32>(zoom.value); }
    u16 GetTextColour() override { return textColour.colourIndex; }
    u16 GetBackgroundColour() override { return backgroundColour.colourIndex; }
    const StringA& GetFontFamilyText() override { return fontFamily; }
    // Shows a character and a paragraph style: the wave scales, the font
    // height and family, Bold, Italic and Underline, the alignment and the
    // colour buttons' colours, without running any command. The zoom list
    // is left alone; the element is not read.
    void ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) override;
    // The style's font, text colour and background colour from the tool
    // bar, entered in the style tables as needed; its other fields stay.
    void BuildFontDescr(CharStyle& style) override;

    // ---- the parts, in the order of construction
    ControllerA* controller = nullptr;
    TipServerA* tipServer;
    Window* ownerWindow;
    GrCont* context;
    IMouse* mouse;
    IKBDistributor* keyboard;
    BgndBord1lrev ground;
    ButtonsPanelPixmapSet pixmaps;
    ColourPair titleColours;
    ToolBarFieldLooks fields;
    ToolBarListParts listParts;

    // Row 1.
    ToolBarMenuTitles titles;
    i32 h1;
    Button3St_EnAttPr_Lal newDocument;
    Button3St_EnAttPr_Lal open;
    Button4St_DisEnAttPr_Lal save;
    Button4St_DisEnAttPr_Lal undo;
    Button4St_DisEnAttPr_Lal redo;
    FrameLTalInfInf row1Filler;
    Button3St_EnAttPr_Ral print;
    Button3St_EnAttPr_Ral email;
    FrameHorizRTalInfFix rightGroup;

    // Row 2.
    ChoiceListDrD_FontFamily fontFamily;
    i32 h2;
    ChoiceListDrDEdDigits_FontHeight fontHeight;
    ButtonToggle5st_EnAttPrWrAtw_Lal bold;
    ButtonToggle5st_EnAttPrWrAtw_Lal italic;
    ButtonToggle5st_EnAttPrWrAtw_Lal underline;
    ButtonColorAskDialogB textColour;
    ButtonColorAskDialogB backgroundColour;
    ButtonToggle5st_EnAttPrWrAtw_Lal alignLeft;
    ButtonToggle5st_EnAttPrWrAtw_Lal alignCentre;
    ButtonToggle5st_EnAttPrWrAtw_Lal alignRight;
    ButtonToggle5st_EnAttPrWrAtw_Lal justify;
    Button3St_EnAttPr_Lal table;
    ChoiceListDrD_Zoom zoom;
    FrameLTalInfInf row2Filler;
    FrameHorizLTalInfFix row2;

    // Row 3; the sound-format list lends it its height and is shown nowhere.
    ChoiceListDrD_SoundFormat soundFormat;
    i32 h3;
    ButtonToggle7St_Lal record;
    Button3St_EnAttPr_Lal goToStart;
    Button3St_EnAttPr_Lal stop;
    ButtonToggle7St_Lal play;
    Button3St_EnAttPr_Lal goToEnd;
    ChoiceListDrD_WaveDimHoriz waveHoriz;
    ChoiceListDrD_WaveDimVert waveVert;
    FrameLTalInfInf row3Filler;
    FrameHorizLTalInfFix row3;
    FrameHorizLTalInfFix row1;

    // The sliders: range and first value from the mixer route and the
    // volume record.
    struct SliderStart {
        i32 minimum;
        i32 maximum;
        i32 value;
    };
    static SliderStart StartOf(IMixer_Route* route, u32 record);
    COLORREF volumeLevelColour = 0x00FF00;
    COLORREF recordingLevelColour = 0x0000FF;
    SliderStart volumeStart;
    SliderStart recordingStart;
    PotentiometerLTal volume;
    PotentiometerLTal recordingLevel;
    FrameVertLTalInfFix column;

    // The preferences' volume records of the two sliders.
    static constexpr u32 kRecordingLevelRecord = 0;
    static constexpr u32 kVolumeRecord = 1;

    // The 29 tipped elements in the order their tips are attached.
    struct TipSpec {
        FrameWithTip* widget;
        Frame* frame;
        const char* text;
        i32 dx;
        i32 dy;
    };
    std::array<TipSpec, kTipCount> Tips();

private:
    void LayOut(const Rectl& r);
    void AttachTips();
    i32 SliderHeight() const { return h1 + h2 + h3; }
};
