/*
 * Runs the layer's own modal colour dialog: BuildSpec lays out a six-row basic grid, a two-row
 * custom grid, a one-box preview, three number fields and an Add button, and AskColorOwnDialog
 * runs it through dlg::RunOwnDialog with an OwnDialog as its data. The one current colour lives in
 * OwnDialog::current. Grid picks, typing in the fields and Add all read or write it, and
 * ShowCurrent pushes it back to the preview and the fields. OK, or a grid's chosen notice, goes to
 * Accept, which copies the custom grid into customAtEnd before ending the dialog, so both can be
 * read after the run returns.
 */
#include "platform/core/OwnColorDialog.h"

#include <algorithm>
#include <string>

#include "platform/core/ColorDialogBackend.h"
#include "platform/core/ColorGridControl.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/Controls.h"
#include "platform/core/DialogManager.h"
#include "platform/core/OwnDialogParts.h"

namespace pel {
namespace {

// Pixel layout: a margin, eight boxes to a grid row, each box step 26 wide and 22 high, and the
// width of the right column; a grid is 8*26+4 = 212 pixels wide.
constexpr int kMargin = 10;
constexpr int kColumns = 8;
constexpr int kPitchX = 26;
constexpr int kPitchY = 22;
constexpr int kRightWidth = 160;
constexpr int kButtonHeight = 24;

struct OwnDialog {
    // The only colour OK hands back; its top byte is cleared at the start.
    COLORREF current = 0;
    // Cycles through 0 to 15 and wraps to 0 after 15.
    int nextSlot = 0;  // where Add puts a colour when no custom box is selected
    // Set around ShowCurrent's writes. Without it, each write would raise EN_CHANGE and the fields
    // would be read back while only some of them hold the new values.
    bool updating = false;  // the fields are being filled by the dialog itself
    headless::CustomColors customAtEnd{};  // the custom boxes when OK ended the dialog
};

// A field's value: its digits, at most 255; -1 when it holds anything else.
int FieldValue(HWND field) {
    // Example: "300" gives 255, while "12a", "" and "1000" give -1. The length check also keeps
    // stoi away from numbers too big for an int.
    std::string t = dlg::WindowText(field);
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::min(std::stoi(t), 255);
}

// Shows the current colour in the preview and, unless they are being typed
// into, in the fields.
void ShowCurrent(HWND h, OwnDialog& d, bool fields) {
    HWND preview = GetDlgItem(h, kOwnColorPreview);
    dlg::SetColorGridColor(preview, 0, d.current);
    if (!fields)
        return;
    d.updating = true;
    SetDlgItemTextA(h, kOwnColorRed, std::to_string(GetRValue(d.current)).c_str());
    SetDlgItemTextA(h, kOwnColorGreen, std::to_string(GetGValue(d.current)).c_str());
    SetDlgItemTextA(h, kOwnColorBlue, std::to_string(GetBValue(d.current)).c_str());
    d.updating = false;
}

// Marks the basic box of a colour, or none.
void MarkBasic(HWND h, COLORREF color) {
    // Only an exact match of all three channels counts; a colour between the boxes leaves no box
    // marked, index -1.
    const std::vector<COLORREF>& b = BasicColors();
    auto at = std::find(b.begin(), b.end(), color);
    dlg::SelectColorGridBox(GetDlgItem(h, kOwnColorBasic), at == b.end() ? -1 : static_cast<int>(at - b.begin()));
}

// Makes the selected box of the basic or custom grid the current colour; an empty selection, or
// one past the colours, changes nothing.
void TakeFromGrid(HWND h, OwnDialog& d, int id) {
    HWND grid = GetDlgItem(h, id);
    int i = dlg::ColorGridSelection(grid);
    const std::vector<COLORREF>* colors = dlg::ColorGridColors(grid);
    if (!colors || i < 0 || i >= static_cast<int>(colors->size()))
        return;
    d.current = (*colors)[static_cast<size_t>(i)];
    // The fields are rewritten too, since the change came from a grid and not from typing.
    ShowCurrent(h, d, true);
    // A basic box stays marked only while its colour is the current one.
    if (id != kOwnColorBasic)
        MarkBasic(h, d.current);
}

// Reads all three fields on each edit; the colour changes only when every field holds digits.
void TakeFromFields(HWND h, OwnDialog& d) {
    int r = FieldValue(GetDlgItem(h, kOwnColorRed));
    int g = FieldValue(GetDlgItem(h, kOwnColorGreen));
    int b = FieldValue(GetDlgItem(h, kOwnColorBlue));
    if (r < 0 || g < 0 || b < 0)
        return;  // the last whole colour stays
    d.current = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    // Only the preview follows here, since rewriting the fields would replace the very text being
    // typed.
    ShowCurrent(h, d, false);
    MarkBasic(h, d.current);
}

// Add: the current colour goes into the selected custom box, else into the
// next one in turn.
void AddCustom(HWND h, OwnDialog& d) {
    HWND custom = GetDlgItem(h, kOwnColorCustom);
    // A selected custom box is overwritten and nextSlot stays as it is. With none selected, a
    // nextSlot of 15 fills box 15 and sets nextSlot to 0.
    int slot = dlg::ColorGridSelection(custom);
    if (slot < 0) {
        slot = d.nextSlot;
        d.nextSlot = (d.nextSlot + 1) % 16;
    }
    dlg::SetColorGridColor(custom, slot, d.current);
}

// OK: the dialog ends with the current colour and keeps the custom boxes.
void Accept(HWND h, OwnDialog& d) {
    // Copies no more boxes than either side has; when the grid has no colour list, customAtEnd
    // keeps its start values.
    if (const std::vector<COLORREF>* custom = dlg::ColorGridColors(GetDlgItem(h, kOwnColorCustom)))
        std::copy_n(custom->begin(), std::min(custom->size(), d.customAtEnd.size()), d.customAtEnd.begin());
    EndDialog(h, IDOK);
}

// Handles the WM_COMMAND notices that the shared procedure passes on; ids it does not own answer
// FALSE.
INT_PTR Command(HWND h, OwnDialog& d, int id, WORD code) {
    switch (id) {
    case kOwnColorBasic:
    case kOwnColorCustom:
        // On a chosen notice the box first becomes the current colour, then the dialog ends as OK
        // would end it.
        if (code == dlg::kGridSelectionChanged || code == dlg::kGridChosen)
            TakeFromGrid(h, d, id);
        if (code == dlg::kGridChosen)
            Accept(h, d);
        return TRUE;
    case kOwnColorRed:
    case kOwnColorGreen:
    case kOwnColorBlue:
        // Notices raised while ShowCurrent fills the fields are ignored.
        if (code == EN_CHANGE && !d.updating)
            TakeFromFields(h, d);
        return TRUE;
    case kOwnColorAdd:
        AddCustom(h, d);
        return TRUE;
    default:
        return FALSE;
    }
}

// Puts the grids on the left and the preview, fields and Add on the right, with OK and Cancel
// under both columns; every rect is in pixels.
dlg::DialogSpec BuildSpec() {
    int lh = ctl::LineHeight();
    int field = lh + 8;
    dlg::DialogSpec spec;
    spec.pixels = true;
    spec.caption = "Color";
    auto add = [&spec](dlg::ItemKind kind, int id, RECT r, const char* text, const char* cls = "") {
        dlg::AddItem(spec, kind, id, r, text, cls);
    };
    int gridWidth = kColumns * kPitchX + 4;
    int y = kMargin;
    add(dlg::ItemKind::Static, -1, RECT{kMargin, y, kMargin + gridWidth, y + lh}, "Basic colors:");
    int basicTop = y + lh + 2;
    // Six rows of boxes for the 48 basic colours; the custom grid below gets two rows.
    int basicBottom = basicTop + 6 * kPitchY + 4;
    add(dlg::ItemKind::Custom, kOwnColorBasic, RECT{kMargin, basicTop, kMargin + gridWidth, basicBottom}, "",
        dlg::kColorGridClass);
    y = basicBottom + 8;
    add(dlg::ItemKind::Static, -1, RECT{kMargin, y, kMargin + gridWidth, y + lh}, "Custom colors:");
    int customTop = y + lh + 2;
    int customBottom = customTop + 2 * kPitchY + 4;
    add(dlg::ItemKind::Custom, kOwnColorCustom, RECT{kMargin, customTop, kMargin + gridWidth, customBottom}, "",
        dlg::kColorGridClass);

    // The right column starts 14 pixels past the grids: x2 = 10+212+14 = 236 and right = 396.
    int x2 = kMargin + gridWidth + 14;
    int right = x2 + kRightWidth;
    add(dlg::ItemKind::Custom, kOwnColorPreview, RECT{x2, basicTop, right, basicTop + 64}, "", dlg::kColorGridClass);
    y = basicTop + 64 + 10;
    const char* labels[3] = {"Red:", "Green:", "Blue:"};
    for (int i = 0; i < 3; ++i) {
        add(dlg::ItemKind::Static, -1, RECT{x2, y + 4, x2 + 70, y + 4 + lh}, labels[i]);
        // The ids are kOwnColorRed plus 0, 1 and 2, which matches the consecutive red, green and
        // blue ids.
        add(dlg::ItemKind::Edit, kOwnColorRed + i, RECT{x2 + 70, y, right, y + field}, "");
        y += field + 6;
    }
    add(dlg::ItemKind::Button, kOwnColorAdd, RECT{x2, y + 4, right, y + 4 + kButtonHeight}, "Add to Custom Colors");
    // OK and Cancel go under whichever ends lower, the custom grid or the Add button.
    int bottom = std::max(customBottom, y + 4 + kButtonHeight) + kMargin;
    // The two buttons split the 160-wide column around an 8-pixel gap: (160-8)/2 = 76 each.
    int half = (kRightWidth - 8) / 2;
    add(dlg::ItemKind::DefButton, IDOK, RECT{x2, bottom, x2 + half, bottom + kButtonHeight}, "OK");
    add(dlg::ItemKind::Button, IDCANCEL, RECT{right - half, bottom, right, bottom + kButtonHeight}, "Cancel");
    spec.r = RECT{0, 0, right + kMargin, bottom + kButtonHeight + kMargin};
    return spec;
}

// Moves each channel percent of the way toward towards. At 60% toward 255, red 255 stays 255 and
// green 0 becomes 153; at 40% toward 0, 255 becomes 153.
COLORREF Mix(int r, int g, int b, int towards, int percent) {
    auto channel = [&](int v) { return static_cast<BYTE>(v + (towards - v) * percent / 100); };
    return RGB(channel(r), channel(g), channel(b));
}

}  // namespace

const std::vector<COLORREF>& BasicColors() {
    // Built on the first call only: five rows of the eight hues, then one grey row, 48 entries in
    // the order the grid shows them.
    static const std::vector<COLORREF> colors = [] {
        // red, orange, yellow, green, cyan, blue, violet, magenta
        const int hues[kColumns][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                       {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};
        // pale, light, full, dark, darker: mixed towards white, then black
        const int towards[5] = {255, 255, 0, 0, 0};
        const int percent[5] = {60, 30, 0, 40, 65};
        std::vector<COLORREF> out;
        for (int row = 0; row < 5; ++row)
            for (const auto& h : hues)
                out.push_back(Mix(h[0], h[1], h[2], towards[row], percent[row]));
        for (int i = 0; i < kColumns; ++i) {
            // Greys run evenly from 0 to 255: i*255/7 gives 0, 36, 72, 109 and so on up to 255.
            BYTE v = static_cast<BYTE>(i * 255 / (kColumns - 1));
            out.push_back(RGB(v, v, v));
        }
        return out;
    }();
    return colors;
}

ChooserOutcome AskColorOwnDialog(const headless::ColorDialogRecord& request, ColorChoice* choice) {
    dlg::EnsureColorGridClass();
    OwnDialog d;
    // Clearing the top byte lets the colour compare equal to the RGB-built basic colours in
    // MarkBasic.
    d.current = request.initial & 0x00FFFFFFu;

    // Runs before RunOwnDialog sets the dialog procedure; it answers the red field, which gets the
    // first focus.
    auto fill = [&](HWND h) {
        dlg::SetColorGridColors(GetDlgItem(h, kOwnColorBasic), BasicColors(), kColumns);
        MarkBasic(h, d.current);
        HWND custom = GetDlgItem(h, kOwnColorCustom);
        headless::CustomColors white;
        white.fill(RGB(255, 255, 255));
        // Without the caller's table every custom box starts white.
        const headless::CustomColors& start = request.hasCustomColors ? request.customColors : white;
        dlg::SetColorGridColors(custom, std::vector<COLORREF>(start.begin(), start.end()), kColumns);
        // Without a table of the caller's there is nowhere to keep custom colours.
        if (!request.hasCustomColors) {
            EnableWindow(custom, FALSE);
            EnableWindow(GetDlgItem(h, kOwnColorAdd), FALSE);
        }
        HWND preview = GetDlgItem(h, kOwnColorPreview);
        dlg::SetColorGridColors(preview, {d.current}, 1);
        // The preview only displays: it leaves the tab order and is disabled.
        SetWindowLongPtrA(preview, GWL_STYLE,
                          GetWindowLongPtrA(preview, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_TABSTOP));
        EnableWindow(preview, FALSE);
        ShowCurrent(h, d, true);
        return GetDlgItem(h, kOwnColorRed);
    };
    // No value means the dialog window could not be made.
    std::optional<INT_PTR> result =
        dlg::RunOwnDialog(BuildSpec(), request.owner, d, dlg::OwnDialogProc<OwnDialog, Accept, Command>, fill);
    if (!result)
        return ChooserOutcome::Unavailable;
    if (*result != IDOK)
        return ChooserOutcome::Cancelled;
    // Custom colours are handed back only when the caller gave a table; otherwise the choice holds
    // none.
    choice->color = d.current;
    choice->customColors.reset();
    if (request.hasCustomColors)
        choice->customColors = d.customAtEnd;
    return ChooserOutcome::Chosen;
}

}  // namespace pel
