/*
 * Runs the paragraph dialog: the constructor places five spins and four alignment toggles, loads
 * them from the given paragraph style and then enters the modal loop, so all user interaction
 * happens while the object is still being built. OK compares each spin's IsChanged flag and the
 * alignment group's changed flag to choose the quit code, and MakeAgents later turns only the
 * changed values into a collection that it creates lazily. PaintDialog draws the frames, then the
 * preview, then the labels and guide lines. PaintPreview reads the live spin values through
 * PreviewValues, and Acknowledge simply repaints the preview from those current values.
 */
#include "app/DialogParagrPropert.h"

#include "app/PreviewSampleTexts.h"
#include "document/StyleParagr.h"
#include "editing/ChangeParagrAgents.h"
#include "graphics/Selections.h"
#include "win/gdi.h"

namespace {

// Height handed to AddToggle for each of the four alignment buttons.
constexpr i32 kToggleHeight = 26;
// The preview's sample text size, in the sample painter's units.
constexpr i32 kPreviewFontSize = 7;

// Where one spin sits and its caption, which PaintDialog draws on two lines; for example "First
// line" is drawn at y 92 and "indent" 13 pixels below it at y 105.
struct FieldPlace {
    POINT spin;
    POINT label1;
    const char* text1;
    POINT label2;
    const char* text2;
};

// In the order of DialogParagrPropert::Field.
constexpr FieldPlace kFields[] = {
    {{60, 87}, {10, 92}, "First line", {10, 105}, "indent"},
    {{60, 152}, {10, 157}, "Left", {10, 170}, "margin"},
    {{270, 52}, {230, 57}, "Top", {230, 70}, "margin"},
    {{495, 152}, {560, 157}, "Right", {560, 170}, "margin"},
    {{60, 212}, {10, 217}, "Line", {10, 230}, "spacing"},
};

// One alignment toggle's top-left corner and the caption PaintDialog writes under it. The buttons
// step 40 pixels to the right (74, 114, 154, 194), and the captions sit 26 pixels lower at y 35.
struct AlignPlace {
    POINT button;
    POINT label;
    const char* text;
};

// Indexed like the alignment group's members: the constructor pairs entry i with
// alignment.Member(i) and with strip i.
constexpr AlignPlace kAlignments[] = {
    {{74, 9}, {74, 35}, "left"},
    {{114, 9}, {114, 35}, "center"},
    {{154, 9}, {154, 35}, "right"},
    {{194, 9}, {194, 35}, "justify"},
};

}  // namespace

// Resolves the window class through ClassOfKind, keyed on this dialog type; the constructor hands
// it to PropertiesDialog.
WindowClass& DialogParagrPropert::Class() { return ClassOfKind<DialogParagrPropert>("WCPP_QK"); }

// alignment is given this dialog before any button is built, because the toggles created in the
// body each receive the matching group member twice.
DialogParagrPropert::DialogParagrPropert(::Window& owner, const StyleParagr& style)
    : PropertiesDialog(owner, Class(), "Paragraph properties", kClientWidth, kClientHeight),
      alignment(this),
      leftStrip(*this, u16{797}, 5),
      centreStrip(*this, u16{799}, 5),
      rightStrip(*this, u16{801}, 5),
      justifyStrip(*this, u16{802}, 5) {
    // Spins are created in Field order so that spins[f] matches kFields[f]; every spin gets the
    // same upper limit, kLargestLength.
    for (int f = 0; f < kFieldCount; ++f)
        spins[f] = NewSpin(kFields[f].spin, kLargestLength);
    // A local array only so the four strips can be indexed by alignment position alongside
    // kAlignments and the group members.
    PixmapFast* strips[4] = {&leftStrip, &centreStrip, &rightStrip, &justifyStrip};
    for (i32 i = 0; i < 4; ++i) {
        ContrRadioButton* member = alignment.Member(i);
        alignButtons[i] = AddToggle(kAlignments[i].button, kToggleHeight, strips[i], member, member);
    }
    // OK and Cancel share the bottom row at y 273, placed 89 pixels apart.
    AddOkCancel(POINT{416, 273}, POINT{505, 273});

    // Values are loaded only after every control exists. PaintPreview's ready check is what keeps
    // these SetValue calls from painting a preview of a half-built dialog.
    alignment.Select(style.Align());
    spins[kFirstLine]->field.SetValue(style.FirstLineIndent());
    spins[kLeft]->field.SetValue(style.MarginLeft());
    spins[kTop]->field.SetValue(style.MarginTop());
    spins[kRight]->field.SetValue(style.MarginRight());
    spins[kSpacing]->field.SetValue(style.LineMargin());
    // RunLoop returns only when the dialog has ended, so by the time the constructor finishes,
    // callers can read accepted or call MakeAgents.
    RunLoop();
}

DialogParagrPropert::~DialogParagrPropert() {
    // The buttons go before the group whose lists show them.
    frames.Clear();
}

// The quit codes this dialog claims are its own two plus kDialogQuitDestroyed; any other code is
// left unclaimed.
bool DialogParagrPropert::OwnQuitCode(int code) const {
    return code == kQuitAccepted || code == kQuitNotAccepted || code == kDialogQuitDestroyed;
}

// accepted starts from the alignment flag and ORs in each spin's IsChanged, so one edited spin is
// enough; an OK with nothing changed posts the same code as Cancel.
void DialogParagrPropert::OnOK() {
    accepted = alignment.changed;
    for (ControlSpin* s : spins)
        accepted = accepted || s->field.IsChanged();
    PostQuitMessage(accepted ? kQuitAccepted : kQuitNotAccepted);
}

// Posts the same code as an OK with no change, with accepted false.
void DialogParagrPropert::OnCancel() {
    accepted = false;
    PostQuitMessage(kQuitNotAccepted);
}

// The collection is built lazily: coll stays null until the first changed field, so when nothing
// changed the caller gets null rather than an empty collection.
ChangeParagrAgentColl* DialogParagrPropert::MakeAgents() {
    ChangeParagrAgentColl* coll = nullptr;
    auto add = [&coll](ChangeParagrAgent* agent) {
        if (!coll)
            coll = new ChangeParagrAgentColl;
        coll->Add(agent);
    };
    // Spin values are narrowed to u16, the width the agents take.
    auto value = [this](Field f) { return static_cast<u16>(spins[f]->field.Value()); };
    // Checks run in Field order, then alignment. For example, editing only the top margin and the
    // alignment yields two agents: TopMarg, then Align4.
    if (spins[kFirstLine]->field.IsChanged())
        add(new ChangeParagrAgent_FLineIndent(value(kFirstLine)));
    if (spins[kLeft]->field.IsChanged())
        add(new ChangeParagrAgent_LeftMarg(value(kLeft)));
    if (spins[kTop]->field.IsChanged())
        add(new ChangeParagrAgent_TopMarg(value(kTop)));
    if (spins[kRight]->field.IsChanged())
        add(new ChangeParagrAgent_RightMarg(value(kRight)));
    if (spins[kSpacing]->field.IsChanged())
        add(new ChangeParagrAgent_LineSpacing(value(kSpacing)));
    // The selected index is narrowed to u8 for the four-way alignment agent.
    if (alignment.changed)
        add(new ChangeParagrAgent_Align4(static_cast<u8>(alignment.GetSelected())));
    return coll;
}

// Reads every spin's live value, changed or not, so the preview shows the dialog's whole current
// state rather than only the edits.
ParagraphPreviewValues DialogParagrPropert::PreviewValues() {
    ParagraphPreviewValues v;
    auto value = [this](Field f) { return static_cast<i32>(spins[f]->field.Value()); };
    v.top = value(kTop);
    v.firstLine = value(kFirstLine);
    v.left = value(kLeft);
    v.right = value(kRight);
    v.spacing = value(kSpacing);
    v.alignment = alignment.GetSelected();
    return v;
}

void DialogParagrPropert::PaintPreview() {
    // Every spin reports its value from SetValue's paint on: nothing is
    // drawn before the dialog is complete.
    if (!ready)
        return;
    {
        // The rectangle, emptied.
        FillRectWindowColour(Rectl(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom));
        // The outline is drawn one pixel inside the right and bottom edges so the closed border
        // stays within the rectangle just filled.
        SolidPenSelection pen(*this, kGrey, 0);
        GrCont::MoveTo(kPreviewLeft, kPreviewTop);
        GrCont::LineTo(kPreviewRight - 1, kPreviewTop);
        GrCont::LineTo(kPreviewRight - 1, kPreviewBottom - 1);
        GrCont::LineTo(kPreviewLeft, kPreviewBottom - 1);
        GrCont::LineTo(kPreviewLeft, kPreviewTop);
    }
    // Lines of the current paragraph use the system window-text colour and the surrounding
    // paragraphs use kGrey. The DC's text colour and background mode are saved here and restored
    // after the painter's scope has ended.
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF savedColour = GetTextColor(DC());
    const int savedMode = SetBkMode(DC(), TRANSPARENT);
    {
        // The painter is scoped so that it is gone before the DC state is restored; it receives
        // the client bottom as a u32.
        SampleTextPainter painter(kPreviewFontSize, *this, static_cast<u32>(client.bottom));
        const PreviewSampleTexts& samples = SampleTexts();
        // Continuation lines draw textB and first lines draw textA, each placed between its x1 and
        // x2 at its y.
        for (const PreviewLine& line : LayOutPreview(PreviewValues())) {
            SetTextColor(DC(), line.paragraph == PreviewLine::kCurrent ? text : kGrey);
            painter.DrawLine(line.continuation ? samples.textB : samples.textA, line.x1, line.x2, line.y);
        }
    }
    SetBkMode(DC(), savedMode);
    SetTextColor(DC(), savedColour);
}

// Order matters: the frames are painted first, so the preview, labels and lines drawn afterwards
// land on top of them.
void DialogParagrPropert::PaintDialog() {
    frames.PaintAll();
    PaintPreview();
    Text(10, 15, "Alignment", labelFont);
    for (const AlignPlace& a : kAlignments)
        Text(a.label.x, a.label.y, a.text, labelFont);
    for (const FieldPlace& f : kFields) {
        Text(f.label1.x, f.label1.y, f.text1, labelFont);
        Text(f.label2.x, f.label2.y, f.text2, labelFont);
    }
    // The two separators and the arrow from the first-line indent to the
    // preview.
    Lines(kGrey, {{10, 50, 590, 50}, {10, 261, 590, 261},
                  {80, 122, 120, 145}, {115, 137, 120, 145}, {111, 144, 120, 145}});
}
