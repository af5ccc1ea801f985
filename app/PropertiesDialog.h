// What the paragraph and table properties dialogs share: a top-level window
// of their own class centred over the owner, drawn by the editor itself
// from a flat set of frames, with spin controls (a click in a number field
// gives it the keys: digits and Backspace edit it; Tab and Shift+Tab move
// the keys from field to field and select the value there, as the opening
// does for the first field), OK and Cancel buttons, and a message loop of
// its own that runs while the owner is disabled. The loop ends with the
// first quit message of the thread: the dialog posts its own codes
// (accepted, not accepted, and 16 when its window is destroyed, which the
// close box does).
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "app/CommandControllers.h"
#include "foundation/CursorSet.h"
#include "foundation/TimerServer.h"
#include "graphics/Backgrounds.h"
#include "graphics/GrCont.h"
#include "graphics/Pens.h"
#include "graphics/Pixmaps.h"
#include "graphics/WindowClass.h"
#include "widgets/Buttons.h"
#include "widgets/FrameSet.h"
#include "widgets/IChangeAckn.h"
#include "widgets/Keyboard.h"
#include "widgets/Mouse.h"
#include "widgets/SpinControl.h"

// Whether a window's object is complete: until it is, its procedure hands
// every message to the default one.
class ReadyIndicClass {
public:
    bool ready = false;
};

// The quit code of a dialog whose window was destroyed (the close box).
constexpr int kDialogQuitDestroyed = 16;

// The largest values of what the spins edit: 16-bit lengths, and counts
// that are signed 16-bit numbers.
constexpr u32 kLargestLength = 0xFFFF;
constexpr u32 kLargestCount = 0x7FFF;

class PropertiesDialog : public ReadyIndicClass,
                         public Window,
                         public GrCont,
                         public TimerServer,
                         public TimerClient,
                         public IKBDistributor,
                         public IChangeAckn,
                         public ContrButtonOK,
                         public ContrButtonCancel {
public:
    // The window of the class (popup, caption, system menu) with a client
    // area of w x h centred over the owner; not shown yet.
    PropertiesDialog(::Window& owner, WindowClass& cls, const char* title, i32 w, i32 h);
    ~PropertiesDialog() override;
    PropertiesDialog(const PropertiesDialog&) = delete;
    PropertiesDialog& operator=(const PropertiesDialog&) = delete;

    // The spin buttons' repeat goes through the timer server itself.
    void OnTimer() override {}
    // The frames hold no keyboard target: the number fields take the keys
    // through the dialog's own routing.
    void SetFocus(IKBMessTarget*) override {}
    void ReleaseFocus(IKBMessTarget*) override {}

    // The dialog whose window this is (null for another window, or before
    // the dialog is ready).
    static PropertiesDialog* FromHandle(HWND h);
    bool Accepted() const { return accepted; }
    // The code that ended the loop (0 while it runs).
    int QuitCode() const { return quitCode; }
    // The frames under the mouse; the OK and Cancel buttons.
    FrameSet& Frames() { return frames; }
    Button3St_EnAttPr_Lal* OkButton() const { return okButton; }
    Button3St_EnAttPr_Lal* CancelButton() const { return cancelButton; }

    // The window procedure of both classes; leftDown is the class's own
    // record of the left button.
    static LRESULT HandleMessage(HWND h, UINT m, WPARAM w, LPARAM l, bool& leftDown);
    // The window class of one kind of dialog, registered under name; its
    // procedure keeps the kind's own record of the left button.
    template <class Dialog>
    static WindowClass& ClassOfKind(const char* name) {
        static WindowClass cls(name, KindProc<Dialog>, u16{1}, 1);
        return cls;
    }

protected:
    template <class Dialog>
    static LRESULT KindProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        static bool leftDown = false;
        return HandleMessage(h, m, w, l, leftDown);
    }

    // The whole client area.
    virtual void PaintDialog() = 0;
    // Whether the loop's quit code is one this dialog posts.
    virtual bool OwnQuitCode(int code) const = 0;

    // A spin control at p with its field 40 wide, its largest value set,
    // added to the frames (or not: the caller then owns it).
    ControlSpin* NewSpin(POINT p, u32 largest, bool shown = true);
    // OK and Cancel at their places, 23 high, bound to the two commands.
    void AddOkCancel(POINT ok, POINT cancel);
    // A toggle of the strip at p, h high, bound to the command and shown by
    // its on/off device.
    ButtonToggle5st_EnAttPrWrAtw_Lal* AddToggle(POINT p, i32 h, PixmapFast* strip, IDev_Kick* command,
                                                Dev_OffOn_andIndsList* device);
    // Ready, shown, the owner disabled; the loop; the owner enabled and in
    // front again.
    void RunLoop();

    // Begins and ends a paint with the window's colours.
    void BeginDialogPaint();
    void EndDialogPaint();
    void Text(i32 x, i32 y, const char* s, HFONT font);
    void Line(i32 x1, i32 y1, i32 x2, i32 y2);
    // Grey, for the separating lines and the preview's other paragraphs.
    static constexpr COLORREF kGrey = 0x808080;
    struct Segment {
        i32 x1, y1, x2, y2;
    };
    // The segments drawn with a one-pixel pen of the colour.
    void Lines(COLORREF colour, std::initializer_list<Segment> segments);

    HWND ownerHandle;
    Rectl client;
    bool accepted = false;
    int quitCode = 0;

    // The window's own look: the look set's colours.
    SolidBrush fieldFace{0xD0D6DC};
    SolidBrush fieldInner{0xFFFFFF};
    Pen fieldShadow{0x808080, 0};
    Pen fieldLight{0xE0E6EC, 0};
    HFONT labelFont;
    HFONT titleFont;

    CursorSet cursors;
    MouseA mouse;
    PixmapFast upStrip, downStrip, okStrip, cancelStrip;
    Background upPainter, downPainter;
    BackgroundWithIntRectBPer1l fieldPainter;
    FrameSet frames;
    Button3St_EnAttPr_Lal* okButton = nullptr;
    Button3St_EnAttPr_Lal* cancelButton = nullptr;

    // The number field that has the keys (null: none).
    ControlEditNumber* TypingField() const { return typingField; }

private:
    void Route(const WinMsg& msg);
    // A press in a shown number field gives it the keys; a double click
    // also selects its value, a single one in the field that has the keys
    // ends the selection.
    void PressAt(i32 x, i32 y, bool twice);
    // The keys to field, its value selected or not.
    void GiveKeys(ControlEditNumber* field, bool select);
    // Tab and Shift+Tab: the keys to the next or previous shown field, in
    // the order they were made, round; its value selected.
    void TabToField(bool back);
    std::vector<ControlEditNumber*> numberFields;  // the shown ones
    ControlEditNumber* typingField = nullptr;
    void Paint();
    COLORREF savedText_ = 0, savedBack_ = 0;
    int savedMode_ = 0;
};
