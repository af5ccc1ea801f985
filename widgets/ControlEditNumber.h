// The numeric field of the properties dialogs: a non-negative whole number
// shown centred in a small framed box, kept both as the number and as its
// decimal text. The spin buttons step it through IControlEditNumber; its
// owner sets it with SetValue and is told after every step.
#pragma once

#include "foundation/StringA.h"
#include "widgets/FrameLeaves.h"

class BackgroundWithIntRectBPer1l;
class CFont;
class GrCont;
class IChangeAckn;
class Window;

class IControlEditNumber {
public:
    virtual void Decrement() = 0;
    virtual void Increment() = 0;

protected:
    ~IControlEditNumber() = default;
};

// The text and the number are the StringAI part: its text and its value.
class ControlEditNumber : public IControlEditNumber, public FrameLTalFixFix, public StringAI {
public:
    // The value starts at 1 ("1"); background is also the frame's painter;
    // window is the one whose caret the key handler moves; maxDigits is the
    // most digits typing accepts.
    ControlEditNumber(IChangeAckn* notify, const Rectl& r, Window* window, GrCont* grCont,
                      BackgroundWithIntRectBPer1l* background, CFont* font, u32 maxDigits);
    ~ControlEditNumber() override = default;

    // One less, repainted and notified; nothing at 0.
    void Decrement() override;
    // One more, repainted and notified; nothing at the largest value when
    // one is set.
    void Increment() override;
    // The perimeter, then the text centred right of the painter's strip.
    void PaintContents() override;
    // The same drawing clipped to clip: the pixels inside it are those of a
    // full paint.
    void PaintContentsIn(const Rectl& clip) override;

    // The value the up step stops at (none until set). A field whose number
    // is stored in 16 bits stops at that width's largest value.
    void SetLargest(u32 v) {
        largest = v;
        hasLargest = true;
    }
    bool HasLargest() const { return hasLargest; }
    u32 Largest() const { return largest; }

    // Shows v and repaints; notifies nothing and leaves the changed flag.
    void SetValue(u32 v);
    // Typing: Backspace drops the last digit, a digit is appended while the
    // text is shorter than maxDigits; while the whole value is selected, a
    // digit replaces it and Backspace or Delete sets it to 0. Either counts
    // as a change (the owner is told, the changed flag set), ends the
    // selection and moves the caret to just after the text. Ctrl+A selects
    // the value; Left, Right, Home and End end the selection. Return goes
    // to the frame's press handling. Everything else is ignored.
    void HandleKey(const WinMsg& msg);
    // Whether the field has the keys: while it has, the window's caret
    // stands after its text, also when the spin buttons step it. Losing
    // the keys ends the selection.
    void SetTyping(bool on);
    bool Typing() const { return typing; }
    // The whole value selected (shown inverted while the field has the
    // keys), or not; a step of the spin buttons keeps it.
    void SelectAll(bool on = true);
    bool AllSelected() const { return allSelected; }

    u32 Value() const { return value; }
    // Whether a step has changed the value since construction.
    bool IsChanged() const { return changed != 0; }

    IChangeAckn* notify;
    u8 changed = 0;
    BackgroundWithIntRectBPer1l* background;
    Window* window;
    GrCont* grCont;
    CFont* font;
    u32 maxDigits;

private:
    void Stepped();
    // The text's top left corner in the field.
    POINT TextOrigin();

    u32 largest = 0;
    bool hasLargest = false;
    bool typing = false;
    bool allSelected = false;
    void UpdateCaret();
    void PlaceCaret();
};
