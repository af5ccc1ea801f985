/*
 * Runs the table dialog over a caller's TableProps record. The constructor builds eleven spins, a
 * border-visibility button, a colour button and two groups of three toggles, fills them from the
 * record and enters the modal loop. In change mode the column and row spins are created with Shown
 * false and are owned by unshown instead of the frames. OK copies every control back into the
 * record: margins in groups of four consecutive fields, flags by clearing and then re-setting the
 * border, alignment and vertical bits. It always posts kQuitAccepted.
 */
#include "app/DialogTablePropert.h"

#include <algorithm>

#include "document/StyleColours.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/Selections.h"
#include "win/gdi.h"

namespace {

// Height of the six alignment toggles: three for horizontal alignment and three for vertical.
constexpr i32 kToggleHeight = 32;
// Height of the border-visibility and colour buttons.
constexpr i32 kButtonHeight = 23;

// In the order of DialogTablePropert::Field.
constexpr POINT kSpinPlaces[] = {
    {89, 37},  {21, 70},                                  // columns, rows
    {222, 48},                                            // border width
    {18, 195}, {86, 155},  {153, 195}, {86, 234},         // around the table
    {244, 195}, {312, 155}, {373, 195}, {312, 234},       // in the cells
};

// A caption position and text for PaintDialog: kTitles are drawn with titleFont, while kSizeLabels
// and kLabels use labelFont.
struct Label {
    i32 x, y;
    const char* text;
};

constexpr Label kTitles[] = {
    {52, 4, "Size"},
    {207, 4, "Borders"},
    {333, 4, "Table alignment"},
    {35, 123, "Margins around the table"},
    {281, 123, "Margins in the cells"},
    {16, 298, "Vertical alignment in the cells"},
};

// The two size labels, shown with their fields in insert mode only.
constexpr Label kSizeLabels[] = {{88, 26, "Columns"}, {26, 59, "Rows"}};

// Captions for the border controls and the eight margin spins, each placed near its spin; for
// example, the outer Left spin at (18, 195) is captioned at (31, 184).
constexpr Label kLabels[] = {
    {186, 28, "Visible"}, {186, 57, "Width"},  {186, 92, "Color"},
    {31, 184, "Left"},    {98, 144, "Top"},    {162, 184, "Right"}, {91, 262, "Bottom"},
    {256, 184, "Left"},   {324, 144, "Top"},   {381, 184, "Right"}, {317, 261, "Bottom"},
};

// Three toggle places per row, 42 pixels apart: x 319, 361, 403 at y 48 for table alignment, and x
// 208, 250, 292 at y 290 for vertical alignment.
constexpr POINT kAlignPlaces[] = {{319, 48}, {361, 48}, {403, 48}};
constexpr POINT kVerticalPlaces[] = {{208, 290}, {250, 290}, {292, 290}};

}  // namespace

WindowClass& DialogTablePropert::Class() { return ClassOfKind<DialogTablePropert>("WCTP_QK"); }

// props is kept as a pointer so OnOK can rewrite the caller's record while RunLoop runs; the
// window title follows insert.
DialogTablePropert::DialogTablePropert(::Window& owner, TableProps& props, bool insert)
    : PropertiesDialog(owner, Class(), insert ? "Insert Table" : "Table Properties", kClientWidth, kClientHeight),
      insertMode(insert),
      props(&props),
      colourStrip(*this, u16{803}, 3),
      borderStrip(*this, u16{806}, 5),
      alignStrips{{*this, u16{807}, 5}, {*this, u16{808}, 5}, {*this, u16{809}, 5}},
      verticalStrips{{*this, u16{810}, 5}, {*this, u16{811}, 5}, {*this, u16{812}, 5}} {
    // The count fields (columns and rows) get kLargestCount as their upper bound and every other
    // field gets kLargestLength. Only those two can be unshown, so f is 0 or 1 there, matching
    // unshown's two slots.
    for (int f = 0; f < kFieldCount; ++f) {
        const bool count = f == kColumns || f == kRows;
        spins[f] = NewSpin(kSpinPlaces[f], count ? kLargestCount : kLargestLength, Shown(Field(f)));
        if (!Shown(Field(f)))
            unshown[f].reset(spins[f]);
    }
    // Each button is its own target and is appended to frames, which paints it in PaintDialog and
    // is cleared in the destructor.
    borderButton = new ButtonTableBorderVisible(POINT{233, 25}, kButtonHeight, nullptr, this, &borderStrip);
    borderButton->SetTarget(borderButton);
    frames.Append(borderButton);
    colourButton = new ButtonColorAskDialog(POINT{220, 88}, kButtonHeight, nullptr, this, &colourStrip, this);
    colourButton->SetTarget(colourButton);
    frames.Append(colourButton);
    for (i32 i = 0; i < 3; ++i) {
        ContrRadioButton* member = alignment.Member(i);
        alignButtons[i] = AddToggle(kAlignPlaces[i], kToggleHeight, &alignStrips[i], member, member);
    }
    // Members are listed top, middle, bottom so that index i matches verticalStrips[i] and the
    // cell alignment codes 0, 1 and 2.
    ContrVertInCellMember* members[3] = {&vertical.Top(), &vertical.Middle(), &vertical.Bottom()};
    for (i32 i = 0; i < 3; ++i)
        verticalButtons[i] =
            AddToggle(kVerticalPlaces[i], kToggleHeight, &verticalStrips[i], members[i], members[i]);
    AddOkCancel(POINT{287, 338}, POINT{373, 338});

    // Negative counts are shown as 0: max clamps before the cast to u32, so -3 becomes 0 rather
    // than a huge unsigned value.
    spins[kColumns]->field.SetValue(static_cast<u32>(std::max<i16>(props.columns, 0)));
    spins[kRows]->field.SetValue(static_cast<u32>(std::max<i16>(props.rows, 0)));
    // Relies on each margin group being four consecutive Field values in left, top, right, bottom
    // order.
    SetMargins(kOuterLeft, props.GetOuterMargins());
    SetMargins(kCellLeft, props.GetCellPadding());
    // The Width spin holds the record's cellGap.
    spins[kWidth]->field.SetValue(props.cellGap);
    colourButton->colour = StyleColourValue(props.GetBorderColor());
    borderButton->on = props.BordersDrawn() ? 1 : 0;
    borderButton->Changed();
    alignment.Select(props.Alignment());
    // 0 selects top and 1 selects middle; any other value selects bottom.
    switch (props.CellAlignment()) {
    case 0:
        vertical.Top().SwitchOn();
        break;
    case 1:
        vertical.Middle().SwitchOn();
        break;
    default:
        vertical.Bottom().SwitchOn();
        break;
    }
    RunLoop();
}

DialogTablePropert::~DialogTablePropert() {
    // The buttons go before the groups whose lists show them.
    frames.Clear();
}

bool DialogTablePropert::OwnQuitCode(int code) const {
    return code == kQuitAccepted || code == kQuitCancelled || code == kDialogQuitDestroyed;
}

// Writes m into four consecutive spins starting at first; for example, first = kCellLeft (7) fills
// fields 7 to 10.
void DialogTablePropert::SetMargins(Field first, const RectMargins& m) {
    const u16 values[4] = {m.left, m.top, m.right, m.bottom};
    for (int i = 0; i < 4; ++i)
        spins[first + i]->field.SetValue(values[i]);
}

// Reads the four spins back, narrowing each to u16, into scratch and returns it by value.
RectMargins DialogTablePropert::Margins(Field first) {
    auto value = [this, first](int i) { return static_cast<u16>(spins[first + i]->field.Value()); };
    scratch.left = value(0);
    scratch.top = value(1);
    scratch.right = value(2);
    scratch.bottom = value(3);
    return scratch;
}

// There is no change check: every control is written back, so OK on an untouched dialog still
// rewrites the record with the values it was loaded with.
void DialogTablePropert::OnOK() {
    props->SetOuterMargins(Margins(kOuterLeft));
    props->SetCellPadding(Margins(kCellLeft));
    props->cellGap = static_cast<u16>(spins[kWidth]->field.Value());
    props->SetBorderColor(colourButton->colour);
    // Top maps to 0, Middle to 1 and anything else to 2, matching the constructor's switch.
    const u8 cell = vertical.Top().IsOn() ? 0 : vertical.Middle().IsOn() ? 1 : 2;
    // Keeps every flag bit outside the border, alignment and vertical masks, then ORs in the three
    // fields; for example, alignment 2 goes in as 2 << kTableAlignShift.
    u8 flags = static_cast<u8>(props->flags & ~(kTableBorders | kTableAlignMask | kTableVAlignMask));
    flags |= borderButton->on ? kTableBorders : 0;
    flags |= static_cast<u8>(alignment.GetSelected() << kTableAlignShift);
    flags |= static_cast<u8>(cell << kTableVAlignShift);
    props->flags = flags;
    // Rows and columns are written even in change mode, where the unshown spins still hold the
    // values loaded from the record.
    props->rows = static_cast<i16>(spins[kRows]->field.Value());
    props->columns = static_cast<i16>(spins[kColumns]->field.Value());
    accepted = true;
    PostQuitMessage(kQuitAccepted);
}

// Leaves the record untouched.
void DialogTablePropert::OnCancel() {
    accepted = false;
    PostQuitMessage(kQuitCancelled);
}

void DialogTablePropert::PaintDialog() {
    frames.PaintAll();
    for (const Label& t : kTitles)
        Text(t.x, t.y, t.text, titleFont);
    // The size captions appear only in insert mode, matching the spins shown there.
    if (insertMode)
        for (const Label& t : kSizeLabels)
            Text(t.x, t.y, t.text, labelFont);
    for (const Label& t : kLabels)
        Text(t.x, t.y, t.text, labelFont);
    Lines(kGrey, {{12, 120, 448, 120}, {159, 4, 159, 120}, {304, 4, 304, 120},
                  {225, 122, 225, 284}, {12, 284, 448, 284}, {12, 331, 448, 331}});
    // Black pen for the sample pictures below, held until black leaves scope at the end of the
    // method.
    SolidPenSelection black(*this, 0x000000, 0);
    // Beside Size: a grid of four by five cells.
    for (i32 y = 74; y <= 94; y += 5)
        Line(90, y, 126, y);
    // x runs from 90 to 125 in steps of 7, giving six lines and five columns; the horizontal lines
    // run to 126 to meet the last of them.
    for (i32 x = 90; x <= 125; x += 7)
        Line(x, 74, x, 94);
    // Between the margins around the table: the same grid in its frame.
    for (i32 y = 200; y <= 220; y += 5)
        Line(97, y, 133, y);
    for (i32 x = 97; x <= 132; x += 7)
        Line(x, 200, x, 220);
    // A closed frame around the second grid, leaving a gap between it and the grid lines.
    GrCont::MoveTo(86, 193);
    GrCont::LineTo(141, 193);
    GrCont::LineTo(141, 229);
    GrCont::LineTo(86, 229);
    GrCont::LineTo(86, 193);
    // Between the margins in the cells: one cell with lines of text.
    Line(324, 197, 324, 225);
    Line(352, 197, 352, 225);
    Line(320, 201, 358, 201);
    Line(320, 220, 358, 220);
    // Six short strokes, from y 206 to 216 at 2-pixel spacing, stand for the text inside the cell.
    for (i32 y = 206; y <= 216; y += 2)
        Line(331, y, 349, y);
}
