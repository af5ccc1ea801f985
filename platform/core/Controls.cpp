/*
 * Implements the STATIC, BUTTON and EDIT window classes and paints them with the ctl drawing
 * functions. Each window keeps a ControlState in its first extra word. Buttons and edits reach
 * that state through ControlProc, which sends WM_PAINT to their paint function and all other
 * messages to their handler. The text itself lives in the window text, read back on each paint or
 * edit. A window with kNameStyle holds UTF-8, and Chars turns byte positions into character steps
 * for it. EnsureControlClasses must run before any such window is created.
 */
#include "platform/core/Controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/CodePage.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/ControlWindow.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {

std::string WindowText(HWND h) {
    // The length excludes the terminator, so the buffer gets one more byte for GetWindowTextA's
    // null. The string is then cut back to the text alone.
    int n = GetWindowTextLengthA(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

ButtonLabel ParseButtonLabel(const std::string& text) {
    ButtonLabel label;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&" yields one literal '&'. A '&' at the very end has no following character, so it is
        // kept as typed.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // Only the first single '&' sets the key, as an index into the shown text. For
            // example, "Save &As" shows "Save As" with key 5, and "A&&B" shows "A&B" with no key.
            if (text[i] != '&' && label.key < 0)
                label.key = static_cast<int>(label.shown.size());
        }
        label.shown += text[i];
    }
    return label;
}

namespace {

struct ControlState {
    // Used only by buttons: BM_GETCHECK returns it, and PaintButton draws the mark when it is
    // BST_CHECKED.
    UINT check = BST_UNCHECKED;
    // A push button draws sunken while true. It is true only while the mouse is captured and the
    // pointer is inside.
    bool pressed = false;
    bool focused = false;
    size_t caret = 0;   // edit: caret index
    size_t anchor = 0;  // edit: the other end of the selection
    int scroll = 0;     // edit: pixels scrolled off at the left
    // The most bytes an edit holds. EM_LIMITTEXT with 0 puts back this same value.
    size_t limit = 30000;
    // True between an edit's button-down and button-up, while it holds the capture; mouse moves
    // change the selection only then.
    bool dragging = false;
    char16_t highSurrogate = 0;  // edit: the first half of a character typed beyond the basic plane
};

ControlState* State(HWND h) { return reinterpret_cast<ControlState*>(GetWindowLongPtrA(h, 0)); }

// Only the type bits of the style, so BS_CHECKBOX, BS_GROUPBOX and so on compare equal whatever
// other style bits are set.
UINT Kind(HWND h) { return static_cast<UINT>(GetWindowLongPtrA(h, GWL_STYLE)) & BS_TYPEMASK; }

RECT ClientOf(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return r;
}

const COLORREF kFace = RGB(212, 208, 200);

bool HoldsName(HWND h) { return (static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) & kNameStyle) != 0; }

// The text of a control as its characters: the code page's bytes, one
// character each, or a name's UTF-8, one to four bytes each (a byte that
// starts no character counts as one). Positions are byte indexes at the
// starts of characters.
struct Chars {
    const std::string& bytes;
    bool name;

    bool Continues(size_t i) const {
        // Only names have continuation bytes. For code page text this is always false, so every
        // byte is one character.
        return name && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
    }
    size_t Next(size_t i) const {
        if (i >= bytes.size())
            return bytes.size();
        size_t n = i + 1;
        // Skips at most three continuation bytes. For example, the two-byte "é" at 0 gives Next(0)
        // = 2.
        for (int k = 0; k < 3 && Continues(n); ++k)
            ++n;
        return n;
    }
    size_t Prev(size_t i) const {
        if (i == 0)
            return 0;
        size_t p = i - 1;
        // Stops at index 0 or after three steps back, so a run of stray continuation bytes is
        // stepped over at most three at a time.
        for (int k = 0; k < 3 && p > 0 && Continues(p); ++k)
            --p;
        return p;
    }
    // The last character start at or before i.
    size_t Start(size_t i) const {
        i = std::min(i, bytes.size());
        while (i > 0 && Continues(i))
            --i;
        return i;
    }
    int Width(size_t from, size_t to) const {
        if (!name)
            return ctl::TextWidth(bytes.data() + from, to - from);
        // A name is measured in UTF-16, so multi-byte characters are measured as the glyphs they
        // form rather than byte by byte.
        const std::u16string units = Utf8ToUtf16(std::string_view(bytes).substr(from, to - from));
        return ctl::TextWidthW(units.data(), units.size());
    }
    void Draw(Surface& s, int x, int y, size_t from, size_t to, COLORREF c) const {
        if (!name)
            return ctl::Text(s, x, y, bytes.data() + from, to - from, c);
        const std::u16string units = Utf8ToUtf16(std::string_view(bytes).substr(from, to - from));
        ctl::TextW(s, x, y, units.data(), units.size(), c);
    }
};

// The end of the part of text[start, end) that fits the width, broken after
// a blank where one is (the blank then ends the row), else inside the word;
// at least one character.
size_t RowEnd(const std::string& text, size_t start, size_t end, int width) {
    // The whole remainder is checked first, so a line that fits costs one measurement.
    if (ctl::TextWidth(text.data() + start, end - start) <= width)
        return end;
    // Starting at one byte guarantees progress even when a single character is wider than the
    // rectangle.
    size_t fit = start + 1;
    // Grows fit while one more byte still fits. For example, with "ab cd" and room for four
    // letters, fit stops at 4.
    while (fit < end && ctl::TextWidth(text.data() + start, fit + 1 - start) <= width)
        ++fit;
    size_t blank = text.rfind(' ', fit);
    // The last blank at or before fit wins, if it is past the row start. In the example rfind
    // finds 2, so the row is "ab" and the blank is dropped by the caller.
    return blank != std::string::npos && blank > start && blank <= fit ? blank : fit;
}

// Text in rows: a line feed starts a row, and a line too wide for the
// rectangle is wrapped at blanks, as static text wraps.
void DrawLines(Surface& s, RECT r, const std::string& text, bool centred, COLORREF c) {
    int y = r.top;
    const int width = r.right - r.left;
    size_t start = 0;
    // Using <= gives a final empty row after a trailing line feed, and one empty row for empty
    // text.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t from = start;
        // do-while draws at least one row per line, so an empty line between two line feeds still
        // moves y down.
        do {
            size_t to = from < end ? RowEnd(text, from, end, width) : end;
            int w = ctl::TextWidth(text.data() + from, to - from);
            // When centred, the text is offset by half the spare width: a 40-pixel row in a
            // 100-pixel rectangle starts 30 pixels in.
            int x = centred ? r.left + (width - w) / 2 : r.left;
            ctl::Text(s, x, y, text.data() + from, to - from, c);
            y += ctl::LineHeight();
            // A blank the row was broken at is skipped, so the next row does not begin with it.
            from = to < end && text[to] == ' ' ? to + 1 : to;
        } while (from < end);
        start = end + 1;
    }
}

// A new text: kept by the default procedure and shown.
LRESULT ShowNewText(HWND h, WPARAM w, LPARAM l) {
    // The default procedure stores the text, and the whole window is repainted with its background
    // erased.
    LRESULT res = DefWindowProcA(h, WM_SETTEXT, w, l);
    InvalidateRect(h, nullptr, TRUE);
    return res;
}

// ---- STATIC

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    LRESULT r;
    // The static control keeps state only so that every class shares one lifecycle. Its painting
    // reads no state.
    if (ControlLifecycle<ControlState>(h, m, r))
        return r;
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        Surface& s = *WindowSurface(h);
        RECT c = ClientOf(h);
        ctl::Fill(s, c, kFace);
        bool enabled = IsWindowEnabled(h) != FALSE;
        const COLORREF ink = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
        const std::string text = WindowText(h);
        if (HoldsName(h))  // UTF-8: its lines as they are, unwrapped
            for (size_t from = 0, row = 0; from <= text.size(); ++row) {
                const size_t end = std::min(text.find('\n', from), text.size());
                const int y = c.top + static_cast<int>(row) * ctl::LineHeight();
                Chars{text, true}.Draw(s, c.left, y, from, end, ink);
                // Steps past the line feed. When no line feed is left, this runs past the end and
                // stops the loop.
                from = end + 1;
            }
        else
            DrawLines(s, c, text, (GetWindowLongPtrA(h, GWL_STYLE) & SS_CENTER) != 0, ink);
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_SETTEXT)
        return ShowNewText(h, w, l);
    return DefWindowProcA(h, m, w, l);
}

// ---- BUTTON

// A button's label with its access key underlined.
void LabelText(Surface& s, int x, int y, const ButtonLabel& label, COLORREF ink) {
    // The key is a byte index into shown text, so the underline spans one byte's width: from the
    // width of the text before it to the width including it.
    ctl::Text(s, x, y, label.shown.data(), label.shown.size(), ink);
    if (label.key < 0)
        return;
    const size_t key = static_cast<size_t>(label.key);
    const int from = x + ctl::TextWidth(label.shown.data(), key);
    const int to = x + ctl::TextWidth(label.shown.data(), key + 1);
    // The underline sits 2 pixels above the bottom of the line box.
    const int base = y + ctl::LineHeight() - 2;
    ctl::Fill(s, RECT{from, base, to, base + 1}, ink);
}

void PaintButton(HWND h, Surface& s, ControlState* st) {
    RECT c = ClientOf(h);
    std::string text = WindowText(h);
    UINT kind = Kind(h);
    bool enabled = IsWindowEnabled(h) != FALSE;
    COLORREF ink = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
    int lh = ctl::LineHeight();
    ctl::Fill(s, c, kFace);
    if (kind == BS_GROUPBOX) {
        // The frame starts half a line down, so its top edge runs through the caption's middle.
        ctl::Frame(s, RECT{c.left, c.top + lh / 2, c.right, c.bottom}, RGB(128, 128, 128));
        int tw = ctl::TextWidth(text.data(), text.size());
        if (tw) {
            // The face fill behind the caption cuts the frame line, leaving a 2-pixel gap on each
            // side of the text drawn at x = 10.
            ctl::Fill(s, RECT{8, 0, 12 + tw, lh}, kFace);
            ctl::Text(s, 10, 0, text.data(), text.size(), ink);
        }
    } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        // The 13 x 13 box is centred vertically in the client area.
        int top = (c.bottom - 13) / 2;
        RECT box{0, top, 13, top + 13};
        ctl::Fill(s, box, RGB(255, 255, 255));
        ctl::Bevel(s, box, false);
        if (st->check == BST_CHECKED)
            for (int i = 0; i < 7; ++i) {
                // Seven one-pixel columns from x = 3 to 9, each 3 pixels tall, centred at top + 7,
                // 8, 10, 9, 8, 7, 6.
                int x = 3 + i, y = top + (i < 2 ? 7 + i : 10 - (i - 2));
                ctl::Fill(s, RECT{x, y - 1, x + 1, y + 2}, RGB(0, 0, 0));
            }
        const ButtonLabel label = ParseButtonLabel(text);
        LabelText(s, 17, (c.bottom - lh) / 2, label, ink);
        if (st->focused)
            ctl::FocusFrame(s, RECT{15, (c.bottom - lh) / 2 - 1,
                                    19 + ctl::TextWidth(label.shown.data(), label.shown.size()),
                                    (c.bottom + lh) / 2 + 1});
    } else {
        // A default push button gets a 1-pixel black frame, and its bevel is drawn one pixel
        // inside it.
        bool def = kind == BS_DEFPUSHBUTTON;
        RECT face = c;
        if (def) {
            ctl::Frame(s, c, RGB(0, 0, 0));
            face = RECT{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
        }
        ctl::Bevel(s, face, !st->pressed);
        // A pressed button draws sunken and moves its label one pixel right and down.
        int shift = st->pressed ? 1 : 0;
        const ButtonLabel label = ParseButtonLabel(text);
        int tw = ctl::TextWidth(label.shown.data(), label.shown.size());
        LabelText(s, (c.right - tw) / 2 + shift, (c.bottom - lh) / 2 + shift, label, ink);
        if (st->focused)
            ctl::FocusFrame(s, RECT{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
    }
}

void ClickButton(HWND h) {
    UINT kind = Kind(h);
    // An auto check box flips its state before the parent is told, so the parent reads the new
    // state. A plain BS_CHECKBOX is left for the parent to set.
    if (kind == BS_AUTOCHECKBOX) {
        State(h)->check = State(h)->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(h, nullptr, TRUE);
    }
    NotifyParent(h, BN_CLICKED);
}

LRESULT ButtonMessage(HWND h, ControlState* st, UINT m, WPARAM w, LPARAM l) {
    if (FocusShown(h, m, st->focused))
        return 0;
    switch (m) {
    case WM_SETTEXT:
        return ShowNewText(h, w, l);
    case BM_GETCHECK:
        return st->check;
    case BM_SETCHECK:
        // Any value other than BST_CHECKED unchecks.
        st->check = w == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Kind(h) == BS_GROUPBOX)
            return 0;
        SetFocus(h);
        // The capture keeps mouse moves and the button-up coming here when the pointer leaves the
        // button.
        SetCapture(h);
        st->pressed = true;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == h) {
            RECT c = ClientOf(h);
            int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
            // pressed follows whether the pointer is inside the client area, and the button is
            // repainted only when that changes.
            bool in = x >= 0 && y >= 0 && x < c.right && y < c.bottom;
            if (in != st->pressed) {
                st->pressed = in;
                InvalidateRect(h, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != h)
            return 0;
        // A click counts only if the pointer was inside at release.
        bool click = st->pressed;
        // The state is reset and the capture released before ClickButton, because nothing may
        // touch this window after it returns.
        st->pressed = false;
        ReleaseCapture();
        InvalidateRect(h, nullptr, TRUE);
        if (click)
            ClickButton(h);  // may end the dialog and destroy this button
        return 0;
    }
    case WM_CHAR:
        // Space clicks at once, with no pressed look.
        if (w == ' ' && Kind(h) != BS_GROUPBOX)
            ClickButton(h);
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

// ---- EDIT

struct EditView {
    HWND h;
    ControlState* st;
    std::string text;
};

// The caret and anchor may lie in either order; these give the selection's lower and upper ends.
size_t SelStart(const ControlState* st) { return std::min(st->caret, st->anchor); }
size_t SelEnd(const ControlState* st) { return std::max(st->caret, st->anchor); }

// The single text line is centred vertically in the client area.
int TextTop(HWND h) { return (ClientOf(h).bottom - ctl::LineHeight()) / 2; }

void KeepCaretVisible(HWND h, const std::string& text, ControlState* st) {
    RECT c = ClientOf(h);
    // The width left after a 3-pixel margin on each side, at least 1 so narrow fields still work.
    int inner = std::max(1, static_cast<int>(c.right) - 6);
    int x = Chars{text, HoldsName(h)}.Width(0, st->caret);
    // A caret past the right edge scrolls so it sits at the right edge. For example, with inner 94
    // and caret x 150, scroll becomes 56.
    if (x - st->scroll > inner)
        st->scroll = x - inner;
    // A caret left of the view scrolls so it lands a third of the way in, clamped at 0. With caret
    // x 20 and inner 94, scroll becomes 0.
    if (x < st->scroll)
        st->scroll = std::max(0, x - inner / 3);
    // The caret exists only while the field is focused, so it is positioned only then.
    if (st->focused)
        SetCaretPos(3 + x - st->scroll, TextTop(h));
}

size_t IndexAt(const Chars& text, int x, int scroll) {
    // Turns the window x into a text x, undoing the 3-pixel margin and the scroll.
    int px = x - 3 + scroll;
    for (size_t i = 0; i < text.bytes.size(); i = text.Next(i)) {
        int a = text.Width(0, i), b = text.Width(0, text.Next(i));
        // Returns the first character whose midpoint is right of the point. For example, with
        // 6-pixel characters, px = 8 gives index 1.
        if (px < (a + b) / 2)
            return i;
    }
    return text.bytes.size();
}

void PaintEdit(HWND h, Surface& s, ControlState* st) {
    RECT c = ClientOf(h);
    const std::string bytes = WindowText(h);
    const Chars text{bytes, HoldsName(h)};
    bool enabled = IsWindowEnabled(h) != FALSE;
    ctl::Fill(s, c, enabled ? RGB(255, 255, 255) : RGB(212, 208, 200));
    int y = TextTop(h);
    int x0 = 3 - st->scroll;
    // Clamped because the selection may reach past text that has since been set shorter.
    size_t a = std::min(SelStart(st), bytes.size()), b = std::min(SelEnd(st), bytes.size());
    // The whole text is drawn first. The selection is then filled over and redrawn in white, and
    // only while focused.
    text.Draw(s, x0, y, 0, bytes.size(), enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
    if (st->focused && a < b) {
        int sx = x0 + text.Width(0, a);
        int ex = x0 + text.Width(0, b);
        ctl::Fill(s, RECT{sx, y, ex, y + ctl::LineHeight()}, RGB(10, 36, 106));
        text.Draw(s, sx, y, a, b, RGB(255, 255, 255));
    }
    // The bevel is drawn last, so text scrolled under the edges is covered by the border.
    ctl::Bevel(s, c, false);
}

void ReplaceSelection(HWND h, ControlState* st, const std::string& with) {
    std::string text = WindowText(h);
    size_t a = std::min(SelStart(st), text.size()), b = std::min(SelEnd(st), text.size());
    // The room is limit minus the bytes that stay. For example, with limit 10, 8 bytes and 2
    // selected, 4 bytes fit, so typing "abcdef" inserts "abcd". If what stays already meets the
    // limit, nothing is inserted.
    std::string insert = with.substr(0, st->limit > text.size() - (b - a) ? st->limit - (text.size() - (b - a)) : 0);
    if (insert.size() < with.size())  // never a part of a character
        insert.resize(Chars{with, HoldsName(h)}.Start(insert.size()));
    // Beeps only when nothing could be added and nothing is selected. A selection is still deleted
    // when the insert is cut to nothing.
    if (insert.empty() && a == b && !with.empty()) {
        MessageBeep(0);
        return;
    }
    text.replace(a, b - a, insert);
    // Goes to the default procedure directly, because the control's own WM_SETTEXT would reset the
    // caret and scroll.
    DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    st->caret = st->anchor = a + insert.size();
    KeepCaretVisible(h, text, st);
    InvalidateRect(h, nullptr, TRUE);
    // The parent is told only after the text, caret and scroll are all updated.
    NotifyParent(h, EN_CHANGE);
}

LRESULT EditMessage(HWND h, ControlState* st, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_SETTEXT: {
        LRESULT res = ShowNewText(h, w, l);
        // New text puts the caret at the start with nothing selected and no scroll.
        st->caret = st->anchor = 0;
        st->scroll = 0;
        KeepCaretVisible(h, WindowText(h), st);
        return res;
    }
    case WM_SETFOCUS: {
        st->focused = true;
        std::string text = WindowText(h);
        // Gaining focus selects the whole text with the caret at its end, and makes a 1-pixel
        // caret one line tall.
        st->anchor = 0;
        st->caret = text.size();
        CreateCaret(h, nullptr, 1, ctl::LineHeight());
        KeepCaretVisible(h, text, st);
        ShowCaret(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_KILLFOCUS:
        st->focused = false;
        DestroyCaret();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETSEL: {
        DWORD a = static_cast<DWORD>(SelStart(st)), b = static_cast<DWORD>(SelEnd(st));
        if (w)
            *reinterpret_cast<DWORD*>(w) = a;
        if (l)
            *reinterpret_cast<DWORD*>(l) = b;
        // The return value keeps only the low 16 bits of each end; the pointers get the full
        // values.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(a), static_cast<WORD>(b)));
    }
    case EM_SETSEL: {
        size_t n = WindowText(h).size();
        intptr_t a = static_cast<intptr_t>(w), b = l;
        // A negative start collapses the selection onto the caret.
        if (a < 0) {
            st->anchor = st->caret;
        } else {
            // A negative end, or one past the text, means the end of the text.
            if (b < 0 || static_cast<size_t>(b) > n)
                b = static_cast<intptr_t>(n);
            // At the starts of characters.
            const std::string text = WindowText(h);
            const Chars chars{text, HoldsName(h)};
            // Start also clamps to the text length, so an oversized start lands at the end.
            st->anchor = chars.Start(static_cast<size_t>(a));
            st->caret = chars.Start(static_cast<size_t>(b));
        }
        KeepCaretVisible(h, WindowText(h), st);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero restores the default of 30000.
        st->limit = w ? static_cast<size_t>(w) : 30000;
        return 0;
    case WM_CHAR: {
        const bool name = HoldsName(h);
        if (w > 0xFF) {
            // A character the code page lacks, as its UTF-16 units. A name
            // takes it as its UTF-8; a field of the code page's text holds
            // one '?' for it, as the code page's conversion makes it.
            const char16_t unit = static_cast<char16_t>(w);
            // Any pending high surrogate is taken and cleared on every such message, so it can
            // pair only with the very next one.
            const char16_t high = std::exchange(st->highSurrogate, 0);
            const bool first = unit >= 0xD800 && unit <= 0xDBFF, second = unit >= 0xDC00 && unit <= 0xDFFF;
            if (!name) {
                // A low surrogate adds nothing, so a surrogate pair gives a single '?'.
                if (!second)
                    ReplaceSelection(h, st, "?");
            } else if (first) {
                st->highSurrogate = unit;
            } else if (!second) {
                ReplaceSelection(h, st, Utf16ToUtf8(std::u16string(1, unit)));
            } else if (high) {
                // A low surrogate with no high one before it is dropped.
                ReplaceSelection(h, st, Utf16ToUtf8(std::u16string{high, unit}));
            }
            return 0;
        }
        // Any code page character also drops a pending high surrogate.
        st->highSurrogate = 0;
        int ch = static_cast<int>(w);
        // For backspace with no selection, the selection is widened to the character before the
        // caret, and then removed.
        if (ch == 8) {
            if (st->caret == st->anchor && st->caret > 0)
                st->anchor = Chars{WindowText(h), name}.Prev(st->caret);
            ReplaceSelection(h, st, "");
        } else if (ch == 1) {
            st->anchor = 0;
            st->caret = WindowText(h).size();
            KeepCaretVisible(h, WindowText(h), st);
            InvalidateRect(h, nullptr, TRUE);
        } else if (ch >= 32 && ch != 127) {
            const std::string typed(1, static_cast<char>(ch));
            // A name gets the code page byte converted to UTF-8.
            ReplaceSelection(h, st, name ? AnsiToUtf8(typed) : typed);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        std::string text = WindowText(h);
        const Chars chars{text, HoldsName(h)};
        bool shift = GetKeyState(VK_SHIFT) < 0;
        size_t c = st->caret;
        switch (w) {
        case VK_LEFT:
            // Without Shift, an existing selection collapses to its near end instead of moving one
            // more character.
            c = !shift && st->caret != st->anchor ? SelStart(st) : chars.Prev(c);
            break;
        case VK_RIGHT:
            c = !shift && st->caret != st->anchor ? SelEnd(st) : chars.Next(c);
            break;
        case VK_HOME:
            c = 0;
            break;
        case VK_END:
            c = text.size();
            break;
        case VK_DELETE:
            // For Delete with no selection, the character after the caret is selected and then
            // removed.
            if (st->caret == st->anchor && st->caret < text.size())
                st->anchor = chars.Next(st->caret);
            ReplaceSelection(h, st, "");
            return 0;
        default:
            // Unhandled keys return before the caret or anchor change.
            return 0;
        }
        st->caret = c;
        // Shift keeps the anchor, so the selection grows from it.
        if (!shift)
            st->anchor = c;
        KeepCaretVisible(h, text, st);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        if (m == WM_MOUSEMOVE && !st->dragging)
            return 0;
        if (m == WM_LBUTTONDOWN) {
            // SetFocus on an unfocused field first selects all with anchor 0. A shift-click
            // therefore selects from the start, while a plain click then collapses the selection
            // at the pointer.
            SetFocus(h);
            SetCapture(h);
            st->dragging = true;
        }
        std::string text = WindowText(h);
        st->caret = IndexAt(Chars{text, HoldsName(h)}, GET_X_LPARAM(l), st->scroll);
        if (m == WM_LBUTTONDOWN && GetKeyState(VK_SHIFT) >= 0)
            st->anchor = st->caret;
        KeepCaretVisible(h, text, st);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // The word under the pointer: the run of non-blank characters the
        // click fell in or next to.
        SetFocus(h);
        std::string text = WindowText(h);
        const Chars chars{text, HoldsName(h)};
        size_t at = IndexAt(chars, GET_X_LPARAM(l), st->scroll);
        auto blank = [&](size_t i) { return text[i] == ' ' || text[i] == '\t'; };
        // A click at the end, or on a blank right after a word, steps back into that word.
        if (at == text.size() || (at > 0 && blank(at) && !blank(at - 1)))
            at = chars.Prev(at);
        size_t a = at, b = at;
        // Blanks are single bytes, so stopping beside one or at an end keeps a and b at character
        // starts. A click on a run of blanks selects nothing.
        if (at < text.size() && !blank(at)) {
            while (a > 0 && !blank(a - 1))
                --a;
            while (b < text.size() && !blank(b))
                ++b;
        }
        st->anchor = a;
        st->caret = b;
        KeepCaretVisible(h, text, st);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONUP:
        if (st->dragging) {
            st->dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
        // TRUE stops the default procedure from setting its own cursor.
        return TRUE;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

}  // namespace

void EnsureControlClasses() {
    // The flag is set before registering, so a failed registration is not tried again.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterControlClass("STATIC", StaticProc, 0, 4);
    RegisterControlClass("BUTTON", ControlProc<ControlState, PaintButton, ButtonMessage>, 0, 4);
    // Only EDIT gets CS_DBLCLKS, so only it receives WM_LBUTTONDBLCLK for word selection.
    RegisterControlClass("EDIT", ControlProc<ControlState, PaintEdit, EditMessage>, CS_DBLCLKS, 4);
}

}  // namespace pel::dlg
