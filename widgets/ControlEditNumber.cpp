/*
 * Keeps a numeric field's value and its decimal text together, and repaints after each change.
 * Spin steps and typing both go through SetValue, which rebuilds the text from the number, and
 * then through Stepped, which tells the owner and sets the changed flag. While the field has the
 * keys, the caret is placed from the text's measured width in the field's font.
 */
#include "widgets/ControlEditNumber.h"

#include "graphics/Backgrounds.h"
#include "graphics/Fonts.h"
#include "graphics/Selections.h"
#include "graphics/WindowClass.h"
#include "widgets/IChangeAckn.h"
#include "win/user.h"

namespace {

// Room for any 32-bit value in decimal.
constexpr u32 kTextCapacity = 11;

}  // namespace

ControlEditNumber::ControlEditNumber(IChangeAckn* notify, const Rectl& r, Window* window, GrCont* grCont,
                                     BackgroundWithIntRectBPer1l* background, CFont* font, u32 maxDigits)
    : Frame(r, background),
      FrameLTalFixFix(r, background),
      StringAI("1", 1, kTextCapacity),
      notify(notify),
      background(background),
      window(window),
      grCont(grCont),
      font(font),
      maxDigits(maxDigits) {}

void ControlEditNumber::SetValue(u32 v) {
    value = v;
    // The text is rebuilt from the number rather than edited in place, so the two cannot drift
    // apart.
    AssignNumber(static_cast<i32>(v));
    Paint();
    if (typing)
        PlaceCaret();
}

void ControlEditNumber::SetTyping(bool on) {
    typing = on;
    if (on)
        PlaceCaret();
    else
        SelectAll(false);
}

void ControlEditNumber::SelectAll(bool on) {
    if (allSelected == on)
        return;
    allSelected = on;
    Paint();
}

void ControlEditNumber::Decrement() {
    // Unsigned value: a decrement at 0 would wrap to the largest u32, hence the stop.
    if (value == 0)
        return;
    SetValue(value - 1);
    Stepped();
}

void ControlEditNumber::Increment() {
    // Without SetLargest there is no upper stop here.
    if (hasLargest && value >= largest)
        return;
    SetValue(value + 1);
    Stepped();
}

void ControlEditNumber::Stepped() {
    if (notify)
        notify->Acknowledge();
    // The flag is set after the owner is told, so on the first step an Acknowledge handler reading
    // IsChanged still sees false.
    changed = 1;
}

POINT ControlEditNumber::TextOrigin() {
    int w = 0, h = 0;
    grCont->TextExtent(Text(), static_cast<int>(Length()), &w, &h);
    i32 inset = background->PixmapStripWidth();
    // Centres the text in the room right of the painter's strip: with left 10, right 110, inset 20
    // and text width 40, x is 10 + 20 + (80 - 40) / 2 = 50.
    return POINT{left + inset + ((right - left - inset - w) >> 1), top + ((bottom - top - h) >> 1)};
}

void ControlEditNumber::PaintContents() {
    background->DrawPerimeter(*this, *this);
    GdiSelection select(*grCont, font->GetHandle());
    const POINT at = TextOrigin();
    grCont->TextOut(at.x, at.y, static_cast<const StringA&>(*this));
    // The value is shown inverted only while the field has the keys and there is text to cover.
    if (allSelected && typing && !IsEmpty()) {
        int w = 0, h = 0;
        grCont->TextExtent(Text(), static_cast<int>(Length()), &w, &h);
        grCont->InvertRect(at.x, at.y, at.x + w, at.y + h);
    }
}

void ControlEditNumber::PaintContentsIn(const Rectl& clip) {
    // An empty or inverted clip, which Frame::PaintRect can pass on, draws nothing.
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    // The painter outlines the part of its rectangle it is given: the
    // field is drawn whole, cut at the clip, so that the pixels there are
    // those of a full paint.
    grCont->PushClip(clip);
    // this->Frame::background names the frame's BackgroundRef, which this class's own background
    // pointer hides.
    background->Draw(*this, extent, this->Frame::background.state);
    PaintContents();
    grCont->PopClip();
}

void ControlEditNumber::HandleKey(const WinMsg& msg) {
    if (allSelected) {
        // Digits arrive as WM_CHAR, while Backspace and Delete arrive as WM_KEYDOWN.
        const bool digit = msg.message == WM_CHAR && msg.wParam >= '0' && msg.wParam <= '9';
        const bool erase = msg.message == WM_KEYDOWN && (msg.wParam == VK_BACK || msg.wParam == VK_DELETE);
        if (digit || erase) {
            allSelected = false;
            // A digit d gives the value d, and an erase gives the value 0.
            SetValue(digit ? static_cast<u32>(msg.wParam - '0') : 0);
            Stepped();
            UpdateCaret();
            return;
        }
        if (msg.message == WM_KEYDOWN &&
            (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_HOME || msg.wParam == VK_END)) {
            SelectAll(false);
            return;
        }
    }
    // Ctrl+A.
    if (msg.message == WM_CHAR && msg.wParam == 1) {
        SelectAll();
        return;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_BACK) {
        // With empty text there is nothing to drop, and the value stays as it is.
        if (IsEmpty())
            return;
        DropLastChar();
        // Integer division drops the last digit: 123 becomes 12, and a single 7 becomes 0.
        SetValue(value / 10);
        Stepped();
        UpdateCaret();
    } else if (msg.message == WM_CHAR && msg.wParam >= '0' && msg.wParam <= '9') {
        // maxDigits counts the characters of the current text: with maxDigits 3 and "120", a
        // fourth digit is refused.
        if (Length() >= maxDigits)
            return;
        AppendChar(static_cast<char>(msg.wParam));
        // SetValue then rebuilds the text from the number: "0" followed by 5 gives the value 5 and
        // the text "5", not "05".
        SetValue(value * 10 + static_cast<u32>(msg.wParam - '0'));
        Stepped();
        UpdateCaret();
    } else if (msg.message == WM_CHAR && msg.wParam == '\r') {
        static_cast<IMouseReceptor*>(this)->OnLButtonDown();
    }
}

void ControlEditNumber::UpdateCaret() {
    HWND h = window ? window->Handle() : nullptr;
    // The caret is hidden while it moves and the field repaints, then shown again.
    HideCaret(h);
    PlaceCaret();
    Paint();
    ShowCaret(h);
}

void ControlEditNumber::PlaceCaret() {
    i32 width;
    {
        // Measured in the font the text is drawn in.
        GdiSelection select(*grCont, font->GetHandle());
        width = grCont->TextWidth(static_cast<const StringA&>(*this));
    }
    // The caret stands at the right end of the text centred across the whole field, 4 pixels below
    // the top: with left 0, right 100 and width 30, x is 35 and the caret sits at 65.
    i32 x = left + ((right - left - width) >> 1);
    SetCaretPos(x + width, top + 4);
}
