// The tool bar's construction, layout, binding, tips and lifetime.
#include "app/toolbar/ButtonsPanel.h"

#include "app/ControllerA.h"
#include "app/Preferences.h"
#include "audio/MixerRoute.h"
#include "foundation/Requirement.h"
#include "graphics/LookSet.h"
#include "widgets/IActivated.h"

namespace {

// Upper height bound handed to the font-family list along with kMinRowHeight; the height that list
// ends up with becomes h2, which every row-2 widget is built with.
constexpr i32 kTitleMaxHeight = 100;
// Upper height bound for the sound-format list; its resulting height becomes h3, the height of
// every row-3 widget, though the list itself is never added to a row.
constexpr i32 kSoundFormatMaxHeight = 1000;
// Go to start stands 10 pixels right of its button's left edge.
constexpr i32 kGoToStartInset = 10;
// The slider insets: the volume track 5 from the left, the recording-level
// track flush; the knob pictures 9 and 4 from the left.
constexpr i32 kVolumeTrackLeft = 5;
constexpr i32 kRecordingTrackLeft = 0;
constexpr i32 kVolumeKnobLeft = 9;
constexpr i32 kRecordingKnobLeft = 4;

// Half-open test: with r.left 0 and r.right 29, x 28 is inside and x 29 is not, so two widgets
// sharing an edge never both claim a point.
bool Inside(const Rectl& r, i32 x, i32 y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Reads the range from the mixer route and the starting value from the preferences' volume record
// for that slider.
ButtonsPanel::SliderStart ButtonsPanel::StartOf(IMixer_Route* route, u32 record) {
    // No route, or one without a span, is an empty span: the slider then
    // runs 0 to 65535.
    const u32 m = route ? route->GetMin() : 0;
    const u32 M = route ? route->GetMax() : 0;
    // Without preferences the slider starts at its minimum m.
    const u32 v = preferences ? preferences->GetVolume(record, m, M) : m;
    return SliderStart{static_cast<i32>(m), static_cast<i32>(M), static_cast<i32>(v)};
}

// Members are built in their declaration order in the header, and several initialisers read
// earlier ones. h1 needs titles, h2 needs fontFamily, h3 needs soundFormat, and the sliders need
// volumeStart and recordingStart. Moving a member in the header can therefore hand a widget an
// unbuilt height. Each slider is h1 + h2 + h3 high, so it spans all three rows.
ButtonsPanel::ButtonsPanel(ControllerA& c, TipServerA& tips, Window& owner, GrCont& gc, IMouse& root, const Rectl& r,
                           IKBDistributor& kb)
    : Frame(r),
      FrameHorizLTalInfFix(r),
      tipServer(&tips),
      ownerWindow(&owner),
      context(&gc),
      mouse(&root),
      keyboard(&kb),
      ground(&gc, true, &lookSet->sunkenFaceBrush, nullptr, &lookSet->darkShadowPen, &lookSet->cornerColour),
      pixmaps(gc),
      fields(gc),
      listParts{&tips, &owner, &gc, static_cast<IDeviceCIn2Stages*>(&c)},
      titles(listParts.device, &owner, &gc, &titleColours),
      h1(titles.Height()),
      newDocument(h1, &tips, &owner, &pixmaps.newDocument),
      open(h1, &tips, &owner, &pixmaps.open),
      save(h1, &tips, &owner, &pixmaps.save),
      undo(h1, &tips, &owner, &pixmaps.undo),
      redo(h1, &tips, &owner, &pixmaps.redo),
      // As high as row 1: the right group, fixed in height, takes its
      // height from this first child.
      row1Filler(Rectl(0, 0, 0, h1)),
      print(h1, &tips, &owner, &pixmaps.print),
      email(h1, &tips, &owner, &pixmaps.email),
      rightGroup(Rectl()),
      fontFamily(kMinRowHeight, kTitleMaxHeight, listParts, &fields.plain),
      h2(fontFamily.bottom - fontFamily.top),
      fontHeight(h2, h2, listParts, &fields.plain, &kb),
      bold(h2, &tips, &owner, &pixmaps.bold),
      italic(h2, &tips, &owner, &pixmaps.italic),
      underline(h2, &tips, &owner, &pixmaps.underline),
      textColour(h2, &tips, &owner, &pixmaps.textColour),
      backgroundColour(h2, &tips, &owner, &pixmaps.backgroundColour),
      alignLeft(h2, &tips, &owner, &pixmaps.alignLeft),
      alignCentre(h2, &tips, &owner, &pixmaps.alignCentre),
      alignRight(h2, &tips, &owner, &pixmaps.alignRight),
      justify(h2, &tips, &owner, &pixmaps.justify),
      table(h2, &tips, &owner, &pixmaps.table),
      zoom(h2, h2, listParts, &fields.zoom),
      row2Filler(Rectl()),
      row2(Rectl()),
      soundFormat(kMinRowHeight, kSoundFormatMaxHeight, listParts, &fields.plain),
      h3(soundFormat.bottom - soundFormat.top),
      record(h3, &tips, &owner, &pixmaps.record),
      goToStart(h3, &tips, &owner, &pixmaps.goToStart, kGoToStartInset),
      stop(h3, &tips, &owner, &pixmaps.stop),
      play(h3, &tips, &owner, &pixmaps.play),
      goToEnd(h3, &tips, &owner, &pixmaps.goToEnd),
      waveHoriz(h3, h3, listParts, &fields.waveHoriz),
      waveVert(h3, h3, listParts, &fields.waveVert),
      row3Filler(Rectl()),
      row3(Rectl()),
      row1(Rectl()),
      volumeStart(StartOf(playingRoute, kVolumeRecord)),
      recordingStart(StartOf(recordingRoute, kRecordingLevelRecord)),
      volume(&tips, &owner, &gc, &root, volumeStart.minimum, volumeStart.maximum, volumeStart.value,
             Rectl(r.left, r.top, r.left + kVolumeSliderWidth, r.top + SliderHeight()), &pixmaps.volumeTrack,
             kVolumeTrackLeft, kSliderMargin, 0, kSliderMargin, kKnobHeight, &pixmaps.volumeKnob, kVolumeKnobLeft, 0,
             &volumeLevelColour),
      recordingLevel(&tips, &owner, &gc, &root, recordingStart.minimum, recordingStart.maximum, recordingStart.value,
                     Rectl(r.left, r.top, r.left + kRecordingSliderWidth, r.top + SliderHeight()),
                     &pixmaps.recordingLevelTrack, kRecordingTrackLeft, kSliderMargin, 0, kSliderMargin, kKnobHeight,
                     &pixmaps.recordingLevelKnob, kRecordingKnobLeft, 0, &recordingLevelColour),
      column(Rectl()) {
    // The ground brush and pens come from lookSet and paint the bar's sunken face under its
    // children.
    SetPainter(&ground);
    // The sliders become the process-wide level indicators. The destructor clears these pointers
    // only while they still point at this bar's sliders.
    playLevelIndicator = &volume;
    recordLevelIndicator = &recordingLevel;
    // Each knob by its slider's own range, so that an empty span (which the
    // slider runs as 0 to 65535) divides nothing by zero.
    volume.PlaceKnob();
    recordingLevel.PlaceKnob();
    // Layout comes before binding and tips, so the widgets already sit in their rows when the
    // controller and tip server first see them.
    LayOut(r);
    BindControllers(c);
    AttachTips();
}

// Each step below runs before the member widgets are destroyed, so nothing outside keeps a pointer
// to a slider or to this bar once they go.
ButtonsPanel::~ButtonsPanel() {
    if (preferences) {
        // The slider values are i32 and are stored back as u32. The recording level is written
        // first, then the volume.
        preferences->SetVolume(kRecordingLevelRecord, static_cast<u32>(recordingLevel.value));
        preferences->SetVolume(kVolumeRecord, static_cast<u32>(volume.value));
    }
    // If a newer tool bar has already registered its own sliders, they stay registered.
    if (playLevelIndicator == &volume)
        playLevelIndicator = nullptr;
    if (recordLevelIndicator == &recordingLevel)
        recordLevelIndicator = nullptr;
    // This bar is unpublished only if the workbench still points at it.
    if (globalToolBar == this)
        globalToolBar = nullptr;
    if (controller) {
        // Sound still running would reach the sliders through its device
        // link; the close path has stopped it already.
        if (controller->TransportState() != IViewModelHost::kIdle)
            controller->StopTransport();
        // Detaching the sliders after the transport has stopped leaves the controller no pointer
        // into this bar.
        controller->SetVolumeControls(nullptr, nullptr);
    }
}

// Builds the containment tree. Each AddChild appends the child after the previous one, so
// insertion order is the on-screen order from left to right, or top to bottom in column.
void ButtonsPanel::LayOut(const Rectl& r) {
    // The filler comes first in the right-aligned group, so it takes up the free width and Print
    // and E-mail stay against the right edge.
    rightGroup.AddChild(&row1Filler);
    rightGroup.AddChild(&print);
    rightGroup.AddChild(&email);

    row1.AddChild(&undo);
    row1.AddChild(&redo);
    // The titles stay owned by titles; the row only keeps raw pointers to them.
    for (auto& title : titles.titles)
        row1.AddChild(title.get());
    for (Frame* f : {static_cast<Frame*>(&newDocument), static_cast<Frame*>(&open), static_cast<Frame*>(&save),
                     static_cast<Frame*>(&rightGroup)})
        row1.AddChild(f);

    // row2Filler is added last so it takes whatever width the row has left over. row3Filler plays
    // the same part below.
    for (Frame* f : {static_cast<Frame*>(&fontFamily), static_cast<Frame*>(&fontHeight), static_cast<Frame*>(&bold),
                     static_cast<Frame*>(&italic), static_cast<Frame*>(&underline), static_cast<Frame*>(&textColour),
                     static_cast<Frame*>(&backgroundColour), static_cast<Frame*>(&alignLeft),
                     static_cast<Frame*>(&alignCentre), static_cast<Frame*>(&alignRight),
                     static_cast<Frame*>(&justify), static_cast<Frame*>(&table), static_cast<Frame*>(&zoom),
                     static_cast<Frame*>(&row2Filler)})
        row2.AddChild(f);

    for (Frame* f : {static_cast<Frame*>(&record), static_cast<Frame*>(&goToStart), static_cast<Frame*>(&stop),
                     static_cast<Frame*>(&play), static_cast<Frame*>(&goToEnd), static_cast<Frame*>(&waveHoriz),
                     static_cast<Frame*>(&waveVert), static_cast<Frame*>(&row3Filler)})
        row3.AddChild(f);

    column.AddChild(&row1);
    column.AddChild(&row2);
    column.AddChild(&row3);

    // The sliders go in before the column, so they sit at the bar's left edge and the column fills
    // the rest.
    AddChild(&volume);
    AddChild(&recordingLevel);
    AddChild(&column);
    // Appending ended the bar at its last child; it keeps its own width.
    SetRight(r.right);

    // Each row reaches the bar's right edge; the fillers (in row 1 the right
    // group's) take the width.
    struct RowCheck {
        FrameHorizLTalInfFix* row;
        const char* code;
    };
    // Example: bar right 800 and row right 650 give d 150. ShiftRightEdge(150) widens the row
    // through its filler, and Requirement then checks that the row ends exactly at 800.
    for (const RowCheck& c : {RowCheck{&row1, "BP_00"}, RowCheck{&row2, "BP_01"}, RowCheck{&row3, "BP_02"}}) {
        const i32 d = right - c.row->right;
        if (d != 0)
            c.row->ShiftRightEdge(d);
        Requirement(c.row->right == right, c.code);
    }
    // The column takes the same right edge and extent as the bar, so it and its rows cover the
    // bar's full width.
    column.SetRight(right);
    column.SetExtentRight(extent.right);
    // The bar becomes exactly as tall as the three stacked rows, which matches the sliders' height
    // of h1 + h2 + h3.
    SetBottom(column.bottom);
    SetExtentBottom(column.extent.bottom);
}

// ControllerA implements every command interface; each static_cast picks the base a button should
// kick. Appending a button to a device makes that button show the device's state.
void ButtonsPanel::BindControllers(ControllerA& c) {
    controller = &c;
    // The recording-level slider is passed first and the volume slider second.
    c.SetVolumeControls(&recordingLevel, &volume);

    undo.SetTarget(static_cast<ContrUndo*>(&c));
    // Undo, Redo and Save join their devices because their four-state pictures include a disabled
    // frame. New, Open, Print and E-mail are only given a kick target.
    c.UndoDevice()->Append(&undo);
    redo.SetTarget(static_cast<ContrRedo*>(&c));
    c.RedoDevice()->Append(&redo);
    newDocument.SetTarget(static_cast<ContrFileNew*>(&c));
    open.SetTarget(static_cast<ContrFileOpen*>(&c));
    save.SetTarget(static_cast<ContrFileSave*>(&c));
    c.SaveDevice()->Append(&save);
    print.SetTarget(static_cast<ContrFilePrint*>(&c));
    email.SetTarget(static_cast<ContrFileSendEmail*>(&c));

    // For each toggle, the same controller base serves both as the command it kicks and as the
    // off/on device whose state it shows.
    struct Toggle {
        ButtonToggle5st_EnAttPrWrAtw_Lal* button;
        IDev_Kick* target;
        Dev_OffOn_andIndsList* device;
    };
    const Toggle toggles[] = {
        {&bold, static_cast<ContrBold*>(&c), static_cast<ContrBold*>(&c)},
        {&italic, static_cast<ContrItalic*>(&c), static_cast<ContrItalic*>(&c)},
        {&underline, static_cast<ContrUnderline*>(&c), static_cast<ContrUnderline*>(&c)},
        {&alignLeft, static_cast<ContrAlignLeft*>(&c), static_cast<ContrAlignLeft*>(&c)},
        {&alignCentre, static_cast<ContrAlignCenter*>(&c), static_cast<ContrAlignCenter*>(&c)},
        {&alignRight, static_cast<ContrAlignRight*>(&c), static_cast<ContrAlignRight*>(&c)},
        {&justify, static_cast<ContrAlignJustify*>(&c), static_cast<ContrAlignJustify*>(&c)},
    };
    for (const Toggle& t : toggles) {
        t.button->SetTarget(t.target);
        t.device->Append(t.button);
    }
    // The colour buttons kick themselves (the question) and then these.
    textColour.SetTarget(static_cast<ContrColorTxt*>(&c));
    backgroundColour.SetTarget(static_cast<ContrColorTxtBgnd*>(&c));
    // Table is only given a kick target and joins no device.
    table.SetTarget(static_cast<ContrTableTableInsert*>(&c));

    record.SetTarget(static_cast<ContrRecSt*>(&c));
    // Record and Play are each appended to two devices. Their seven-frame pictures cover a
    // disabled frame plus off and on states.
    c.RecordDevice()->Append(&record);
    c.RecordingDevice()->Append(&record);
    goToStart.SetTarget(static_cast<ContrRew*>(&c));
    stop.SetTarget(static_cast<ContrStop*>(&c));
    play.SetTarget(static_cast<ContrPlSt*>(&c));
    c.PlayDevice()->Append(&play);
    c.PlayingDevice()->Append(&play);
    goToEnd.SetTarget(static_cast<ContrFF*>(&c));
}

// The entry count must equal kTipCount. With fewer entries, the trailing TipSpecs are
// value-initialised with a null widget, and AttachTips would call through it.
std::array<ButtonsPanel::TipSpec, ButtonsPanel::kTipCount> ButtonsPanel::Tips() {
    // Casts one widget to two bases: the interface that receives the tip and the Frame the tip is
    // placed against. dx and dy are offsets passed on to TipData.
    auto spec = [](auto& w, const char* text, i32 dx, i32 dy) {
        return TipSpec{static_cast<FrameWithTip*>(&w), static_cast<Frame*>(&w), text, dx, dy};
    };
    return {
        spec(volume, "Volume Control", -10, 3),
        spec(recordingLevel, "Recording Level Control", 0, 3),
        spec(newDocument, "New Empty: Ctrl+N", 0, 9),
        spec(open, "Open: Ctrl+O", 0, 9),
        spec(save, "Save: Ctrl+S", 0, 9),
        spec(undo, "Undo: Ctrl+Z", 0, 9),
        spec(redo, "Redo: Ctrl+Y", 0, 9),
        spec(print, "Print: Ctrl-P", -30, 9),
        spec(email, "E-mail: Ctrl+E", -52, 9),
        spec(fontFamily, "Font", 45, 6),
        spec(fontHeight, "Font Height", 0, 9),
        spec(bold, "Bold", 0, 9),
        spec(italic, "Italic", 0, 9),
        spec(underline, "Underline", 0, 9),
        spec(textColour, "Text Color", 0, 9),
        spec(backgroundColour, "Text Background Color", 0, 9),
        spec(alignLeft, "Align Left", 0, 9),
        spec(alignCentre, "Align Center", 0, 9),
        spec(alignRight, "Align Right", 0, 9),
        spec(justify, "Align Justify", 0, 9),
        spec(table, "Table: Ctrl+T", 0, 9),
        spec(zoom, "Zoom Text", 0, 9),
        spec(waveHoriz, "Sound Wave Horizontal Scale", -30, 9),
        spec(waveVert, "Sound Wave Vertical Scale", -40, 9),
        spec(record, "Record: F8, Ctrl+Shift+Space", 0, 9),
        spec(goToStart, "Go to Start: F9, Ctrl+Home", 0, 9),
        spec(stop, "Stop: F10, Ctrl+Space", 0, 9),
        spec(play, "Play: F11, Ctrl+Space, Mouse Double Click", 0, 9),
        spec(goToEnd, "Go to End: F12, Ctrl+End", 0, 9),
    };
}

// One TipData is created per spec, in Tips() order. Nothing is attached when there is no tip
// server.
void ButtonsPanel::AttachTips() {
    if (!tipServer)
        return;
    for (const TipSpec& t : Tips())
        t.widget->AttachTip(new TipData(tipServer, ownerWindow, t.frame, &lookSet->highlightBrush,
                                        &lookSet->highlightPen, t.text, t.dx, t.dy));
}

// Delegates to Frame::Paint, which draws the ground and then every child.
void ButtonsPanel::Paint() { Frame::Paint(); }

// Any overlap with the bar repaints the whole bar. A clip that only touches an edge, such as
// clip.left == right, paints nothing.
void ButtonsPanel::PaintRect(const Rectl& clip) {
    if (clip.left < right && clip.right > left && clip.top < bottom && clip.bottom > top)
        Paint();
}

bool ButtonsPanel::ContainsPoint(i32 x, i32 y) const { return Inside(*this, x, y); }

// The bar's own bounds are tested first. Points inside the bar but on neither Play nor Go to end
// return Elsewhere.
ToolBarDropPlace ButtonsPanel::DropPlaceAt(i32 x, i32 y) const {
    if (!ContainsPoint(x, y))
        return ToolBarDropPlace::Outside;
    if (Inside(play, x, y))
        return ToolBarDropPlace::Play;
    if (Inside(goToEnd, x, y))
        return ToolBarDropPlace::GoToEnd;
    return ToolBarDropPlace::Elsewhere;
}

// Only the menu titles are touched; the choice lists' drop-downs are not.
void ButtonsPanel::CloseMenus() {
    for (auto& title : titles.titles)
        title->OnMouseLeave();
}

// Example: fillers beginning at 600, 720 and 540 give 720, the widest content among the three
// rows. row1Filler.left is taken within the right group.
i32 ButtonsPanel::GetWidth() {
    i32 w = row1Filler.left;
    for (const Frame* f : {static_cast<const Frame*>(&row2Filler), static_cast<const Frame*>(&row3Filler)})
        if (f->left > w)
            w = f->left;
    return w;
}
