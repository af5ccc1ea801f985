// ChooseColorA: the backend asks the user for a colour; this layer checks the
// request, hands back the choice and writes changed custom colours back into
// the caller's table.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/ColorDialogBackend.h"
#include "platform/core/DisplayBackend.h"
#include "win/commdlg.h"

namespace pel {
namespace {

std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rgb", "#rrggbb" or "#rrrrggggbbbb" into three 8-bit channels.
bool ParseHex(const std::string& t, int channel[3]) {
    // t begins with '#', so the digits exclude it, and each channel takes a third of them.
    size_t digits = t.size() - 1;
    if (digits != 3 && digits != 6 && digits != 12)
        return false;
    size_t per = digits / 3;
    for (int c = 0; c < 3; ++c) {
        unsigned v = 0;
        for (size_t i = 0; i < per; ++i) {
            int d = HexDigit(t[1 + static_cast<size_t>(c) * per + i]);
            if (d < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        unsigned max = (1u << (4 * per)) - 1;
        // Scales per-digit hex to 0–255 with rounding. '#f80' gives f → 255, 8 → (8 × 255 + 7) /
        // 15 = 136, and 0 → 0; 'ffff' in the 12-digit form gives 255.
        channel[c] = static_cast<int>((v * 255 + max / 2) / max);
    }
    return true;
}

// "rgb(r,g,b)" or "rgba(r,g,b,a)" with whole channels of 0..255.
bool ParseFunction(const std::string& t, int channel[3]) {
    // rfind at position 0 tests for a prefix.
    bool alpha = t.rfind("rgba(", 0) == 0;
    if (!alpha && t.rfind("rgb(", 0) != 0)
        return false;
    if (t.back() != ')')
        return false;
    // The text between the parentheses, with the prefix and the closing ')' removed.
    std::string inner = t.substr(alpha ? 5 : 4, t.size() - (alpha ? 6 : 5));
    size_t at = 0;
    for (int c = 0; c < 3; ++c) {
        while (at < inner.size() && inner[at] == ' ')
            ++at;
        size_t start = at;
        int v = 0;
        // At most four digits are read, so v cannot overflow. '0255' passes, but '00255' fails
        // because its fifth digit is left where a comma must be.
        while (at < inner.size() && std::isdigit(static_cast<unsigned char>(inner[at])) && at - start < 4)
            v = v * 10 + (inner[at++] - '0');
        if (at == start || v > 255)
            return false;
        while (at < inner.size() && inner[at] == ' ')
            ++at;
        bool last = c == 2 && !alpha;
        // The third channel of rgb() must end the text; every other channel must be followed by a
        // comma. With rgba(), whatever follows the third comma is never read.
        if (last ? at != inner.size() : (at >= inner.size() || inner[at] != ','))
            return false;
        ++at;
        channel[c] = v;
    }
    return true;
}

}  // namespace

std::string ChooserColorText(COLORREF color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

bool ParseChooserColor(const std::string& text, COLORREF* color) {
    std::string t = Trimmed(text);
    int channel[3];
    // Text starting with '#' is read as hex; anything else must be rgb() or rgba().
    bool ok = !t.empty() && (t[0] == '#' ? ParseHex(t, channel) : ParseFunction(t, channel));
    if (ok)
        *color = RGB(static_cast<BYTE>(channel[0]), static_cast<BYTE>(channel[1]), static_cast<BYTE>(channel[2]));
    return ok;
}

}  // namespace pel

BOOL ChooseColorA(LPCHOOSECOLORA r) {
    // Cleared first, so CommDlgExtendedError reports 0 after a plain cancel.
    pel::SetCommonDialogError(0);
    if (!r) {
        pel::SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (r->lStructSize != sizeof(CHOOSECOLORA)) {
        pel::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    pel::headless::ColorDialogRecord request;
    request.owner = r->hwndOwner;
    request.flags = r->Flags;
    // Without CC_RGBINIT the dialog starts from black; with it, the top byte of the caller's
    // colour is dropped.
    request.initial = (r->Flags & CC_RGBINIT) ? r->rgbResult & 0x00FFFFFFu : 0;
    request.fullOpen = (r->Flags & CC_FULLOPEN) != 0;
    request.hasCustomColors = r->lpCustColors != nullptr;
    // The caller's table is copied in full, at the size of the record's table.
    if (r->lpCustColors)
        std::memcpy(request.customColors.data(), r->lpCustColors, sizeof request.customColors);

    pel::ColorChoice choice;
    pel::ChooserOutcome outcome =
        pel::BackendIsHeadless() ? pel::AskColorHeadless(request, &choice) : pel::AskColorX11(request, &choice);
    // Only Unavailable sets an error; a cancel or a failure returns FALSE with the error left at
    // 0.
    if (outcome == pel::ChooserOutcome::Unavailable)
        pel::SetCommonDialogError(CDERR_INITIALIZATION);
    if (outcome != pel::ChooserOutcome::Chosen)
        return FALSE;
    r->rgbResult = choice.color & 0x00FFFFFFu;
    // Custom colours go back only when the backend reports them and the caller gave a table; each
    // is masked to RGB.
    if (choice.customColors && r->lpCustColors)
        for (size_t i = 0; i < choice.customColors->size(); ++i)
            r->lpCustColors[i] = (*choice.customColors)[i] & 0x00FFFFFFu;
    return TRUE;
}
