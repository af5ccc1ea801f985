// MessageBoxA and MessageBoxW over the dialog manager: the text (wrapped),
// an optional warning sign and the buttons of the type, the first (or
// second) default, Y and N their keys for Yes and No. The box is as wide as
// its caption needs and centred over its owner. Both calls show one box: its
// text is Unicode (the A call's text is the code page's, each byte its
// character), so that a file name in a message reads in any script.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/Controls.h"
#include "platform/core/DialogManager.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kGap = 6;
constexpr int kMaxTextWidth = 480;
// What a window manager puts on a caption besides its text: an icon and up
// to three buttons, each about as wide as the caption is high, and margins
// (in caption heights).
constexpr int kCaptionExtras = 6;
// Caption fonts are often bold and larger than the dialog font.
constexpr int kCaptionTextPercent = 150;

struct BoxButton {
    int id;
    const char* label;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default:
        return {{IDOK, "OK"}};
    }
}

int WidthOf(const std::u16string& text, size_t from, size_t to) {
    return ctl::TextWidthW(text.data() + from, to - from);
}

// Breaks the text into lines at '\n' and, where a line is too wide, at the
// last blank that fits (or anywhere when a word alone is too wide).
std::u16string Wrap(const std::u16string& text) {
    std::u16string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        size_t from = start;
        while (WidthOf(text, from, end) > kMaxTextWidth) {
            // The longest run that fits, at least one unit. A character
            // beyond the basic plane has its whole advance on its first
            // unit, so such a run never ends between its two units.
            size_t fit = from + 1;
            while (fit < end && WidthOf(text, from, fit + 1) <= kMaxTextWidth)
                ++fit;
            size_t cut = text.rfind(u' ', fit);
            const bool atBlank = cut != std::u16string::npos && cut > from;
            if (!atBlank)
                cut = fit;
            out.append(text, from, cut - from);
            out += u'\n';
            from = atBlank ? cut + 1 : cut;
        }
        out.append(text, from, end - from);
        if (end < text.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

INT_PTR BoxProc(HWND h, UINT m, WPARAM w, LPARAM) {
    UINT type = static_cast<UINT>(GetWindowLongPtrA(h, GWL_USERDATA));
    if (m == WM_COMMAND) {
        int id = LOWORD(w);
        std::vector<BoxButton> buttons = ButtonsOf(type);
        bool known = std::any_of(buttons.begin(), buttons.end(), [id](const BoxButton& b) { return b.id == id; });
        if (known) {
            EndDialog(h, id);
        } else if (id == IDCANCEL && buttons.size() == 1) {
            EndDialog(h, IDOK);  // a box with only OK: closing it is OK
        }
        return TRUE;  // a Yes/No box cannot be closed without an answer
    }
    if (m == WM_PAINT && (type & MB_ICONMASK)) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        ctl::ExclamationIcon(*WindowSurface(h), kMargin, kMargin);
        EndPaint(h, &ps);
        return TRUE;
    }
    return FALSE;
}

// The box of a Unicode text; the caption is the code page's.
int UnicodeMessageBox(HWND owner, const std::u16string& text, const std::string& title, UINT type) {
    const std::u16string wrapped = Wrap(text);
    int lines = 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), u'\n'));
    int textW = 0;
    for (size_t s = 0; s <= wrapped.size();) {
        size_t e = wrapped.find(u'\n', s);
        if (e == std::u16string::npos)
            e = wrapped.size();
        textW = std::max(textW, WidthOf(wrapped, s, e));
        s = e + 1;
    }
    int textH = lines * ctl::LineHeight();
    bool icon = (type & MB_ICONMASK) != 0;
    int textX = icon ? kMargin + 32 + kMargin : kMargin;
    int bodyH = std::max(textH, icon ? 32 : 0);
    std::vector<BoxButton> buttons = ButtonsOf(type);
    int n = static_cast<int>(buttons.size());
    int buttonsW = n * kButtonW + (n - 1) * kGap;
    // Wide enough for the whole caption, which is not cut then.
    const int captionW = ctl::TextWidth(title.data(), title.size()) * kCaptionTextPercent / 100 +
                         kCaptionExtras * GetSystemMetrics(SM_CYCAPTION);
    int w = std::max({textX + textW + kMargin, buttonsW + 2 * kMargin, captionW, 120});
    int h = kMargin + bodyH + kMargin + kButtonH + kMargin;

    DialogSpec spec;
    spec.pixels = true;
    spec.r = RECT{0, 0, w, h};
    spec.caption = title;
    // The text is held as UTF-8 and drawn line by line as Unicode.
    ItemSpec t;
    t.kind = ItemKind::Static;
    t.id = 0xFFFF;
    t.text = Utf16ToUtf8(wrapped);
    t.style = kNameStyle;
    int textY = kMargin + (bodyH - textH) / 2;
    t.r = RECT{textX, textY, textX + textW, textY + textH};
    spec.items.push_back(t);
    int def = (type & MB_DEFBUTTON2) && n > 1 ? 1 : 0;
    int x = (w - buttonsW) / 2;
    for (int i = 0; i < n; ++i, x += kButtonW + kGap) {
        ItemSpec b;
        b.kind = i == def ? ItemKind::DefButton : ItemKind::Button;
        b.id = buttons[static_cast<size_t>(i)].id;
        b.text = buttons[static_cast<size_t>(i)].label;
        b.r = RECT{x, h - kMargin - kButtonH, x + kButtonW, h - kMargin};
        spec.items.push_back(b);
    }
    HWND top = owner;
    while (top && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    if (top && !IsWindow(top))
        top = nullptr;
    HWND box = CreateDialogFromSpec(spec, top, nullptr, 0);
    if (!box)
        return 0;
    SetWindowLongPtrA(box, GWL_USERDATA, static_cast<LONG_PTR>(type));
    // The procedure is attached after creation so that it sees its type.
    SetDialogProc(box, BoxProc);
    SetDialogFocus(box, GetDlgItem(box, buttons[static_cast<size_t>(def)].id));
    INT_PTR unanswered = buttons.size() == 1 ? IDOK : (buttons.back().id == IDCANCEL ? IDCANCEL : IDNO);
    // The backend is told the text as it is drawn, in UTF-8.
    const std::string told = Utf16ToUtf8(text);
    return static_cast<int>(RunModal(box, top, told.c_str(), type, false, unanswered));
}

}  // namespace
}  // namespace pel::dlg

using namespace pel;
using namespace pel::dlg;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return UnicodeMessageBox(owner, AnsiToUtf16(text ? text : ""), caption ? caption : "Error", type);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return UnicodeMessageBox(owner, text ? std::u16string(text) : std::u16string(),
                             caption ? Utf16ToAnsi(caption) : std::string("Error"), type);
}
