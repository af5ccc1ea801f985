// Picture buttons. A button shows one frame of a pixmap strip (not owned)
// and the frame it shows follows from its indicators: pointer over it,
// pressed, command disabled, command on. A complete click (left button down
// and up on the button without leaving it) fires the button's command link.
//
//   Button              draws frame `state` of its strip
//   ButtonControl       + tip mixin, outside and pressed indicators, mouse
//   ButtonControlDisEn  + disabled indicator; clicks ignored while disabled
//   the state families  + the command link (and, for toggles, the on
//                         indicator) with their frame rules
//   the placed variants the families behind an alignment mixin (_Lal left
//                       and top anchored, _Ral right and top), built in the
//                       forms A to D (ButtonForm)
#pragma once

#include "widgets/CommandDevices.h"
#include "widgets/FrameMixins.h"
#include "widgets/Indicators.h"
#include "widgets/ToolTips.h"

class PixmapFast;

class Button : public FrameTerminal {
public:
    // The frame itself (a virtual base) is built by the most derived class.
    Button(PixmapFast* strip, i32 xOffset, i32 yOffset) : xOffset(xOffset), yOffset(yOffset), strip(strip) {}
    ~Button() override = default;

    // Partial painting is not supported: reports "B_0" and draws nothing.
    void PaintRect(const Rectl& clip) override;
    // The strip frame, then the frame's own paint (background, contents),
    // all under the document lock.
    void Paint() override;
    // Outer and extent right := left + w, and the strip's frame width := w,
    // so every button of the strip draws w pixels of its frames.
    void SetWidth(i32 w) override;

    // False when index is the current state; otherwise stores it (reporting
    // "Bttn_0" when it is past the strip's frames) and returns true.
    bool SetState(i32 index);
    // Draws the current strip frame at the extent's corner plus the offsets,
    // clipped to the button; whether any part was visible.
    bool DrawState();

    i32 xOffset;
    i32 yOffset;
    PixmapFast* strip;
    i32 state = 0;
};

class ButtonControl : public Button, public FrameWithTip, public Ind_OutIn, public Ind_Pressed {
public:
    ButtonControl(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset)
        : Button(strip, xOffset, yOffset), FrameWithTip(server, owner) {}
    ~ButtonControl() override = default;

    // The strip frame for the current indicators.
    virtual i32 FrameIndex() = 0;
    // Every indicator's change: the frame is recomputed and, when it changed,
    // the button is painted at once.
    void Changed() override;
    virtual void Press();
    // Left press and double click press, left release releases; then every
    // message goes to the tip mixin.
    void HandleMouse(const WinMsg& msg) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLButtonDown() override { Press(); }
    void OnLButtonUp() override { Release(); }
    // The state families fire their command here.
    virtual void Release() {}

protected:
    // SetState(FrameIndex()) and Paint when that changed the state.
    void Refresh();
    void HandleButtons(const WinMsg& msg);
    // A state family's release: with the pressed flag set, the command runs
    // (the pressed frame still shown), then the flag is cleared unless the
    // command already cleared it.
    void ReleaseWith(DevContr_Kick& link);
    // A state family's construction: the frame-count check with the family's
    // code, then the first frame without painting.
    void Start(i32 frames, const char* code);
};

class ButtonControlDisEn : public ButtonControl, public Ind_DisEn {
public:
    using ButtonControl::ButtonControl;
    ~ButtonControlDisEn() override = default;
    void Changed() override { ButtonControl::Changed(); }
    // While disabled only the tip mixin sees the message.
    void HandleMouse(const WinMsg& msg) override;
};

class Button3St_EnAttPr : public ButtonControl, public DevContr_Kick {
public:
    Button3St_EnAttPr(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset);
    ~Button3St_EnAttPr() override = default;
    i32 FrameIndex() override;
    void Release() override { ReleaseWith(*this); }
};

class Button4St_DisEnAttPr : public ButtonControlDisEn, public DevContr_Kick {
public:
    Button4St_DisEnAttPr(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset);
    ~Button4St_DisEnAttPr() override = default;
    i32 FrameIndex() override;
    void Release() override { ReleaseWith(*this); }
};

class ButtonToggle5st_EnAttPrWrAtw : public ButtonControl, public Ind_OffOn, public DevContr_Kick {
public:
    ButtonToggle5st_EnAttPrWrAtw(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset);
    ~ButtonToggle5st_EnAttPrWrAtw() override = default;
    void Changed() override { ButtonControl::Changed(); }
    i32 FrameIndex() override;
    void Release() override { ReleaseWith(*this); }
};

class ButtonToggle7St : public ButtonControlDisEn, public Ind_OffOn, public DevContr_Kick {
public:
    ButtonToggle7St(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset);
    ~ButtonToggle7St() override = default;
    void Changed() override { ButtonControl::Changed(); }
    i32 FrameIndex() override;
    void Release() override { ReleaseWith(*this); }
};

// The rectangle and strip offsets of the constructor forms: A (height,
// x offset) and B (height) at the origin, C (origin, height, x offset) and
// D (origin, height). The width is the strip's frame width plus the x
// offset; the strip is centred vertically (arithmetic shift).
struct ButtonForm {
    ButtonForm(POINT origin, i32 height, const PixmapFast* strip, i32 xOffset);
    Rectl rect;
    i32 xOffset;
    i32 yOffset;
};

// The four constructor forms of a placed button over its family.
#define BUTTON_PLACED_FORMS(Class, Family)                                                                       \
    Class(i32 height, TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset)                         \
        : Class(ButtonForm(POINT{0, 0}, height, strip, xOffset), server, owner, strip) {}                       \
    Class(i32 height, TipServerA* server, Window* owner, PixmapFast* strip)                                      \
        : Class(ButtonForm(POINT{0, 0}, height, strip, 0), server, owner, strip) {}                             \
    Class(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset)           \
        : Class(ButtonForm(origin, height, strip, xOffset), server, owner, strip) {}                            \
    Class(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip)                        \
        : Class(ButtonForm(origin, height, strip, 0), server, owner, strip) {}                                  \
    Class(const ButtonForm& form, TipServerA* server, Window* owner, PixmapFast* strip)                          \
        : Frame(form.rect), Family(server, owner, strip, form.xOffset, form.yOffset) {}

class Button3St_EnAttPr_Lal : public FrameLTal, public Button3St_EnAttPr {
public:
    BUTTON_PLACED_FORMS(Button3St_EnAttPr_Lal, Button3St_EnAttPr)
    ~Button3St_EnAttPr_Lal() override = default;
};

class Button3St_EnAttPr_Ral : public FrameRTal, public Button3St_EnAttPr {
public:
    BUTTON_PLACED_FORMS(Button3St_EnAttPr_Ral, Button3St_EnAttPr)
    ~Button3St_EnAttPr_Ral() override = default;
};

class Button4St_DisEnAttPr_Lal : public FrameLTal, public Button4St_DisEnAttPr {
public:
    BUTTON_PLACED_FORMS(Button4St_DisEnAttPr_Lal, Button4St_DisEnAttPr)
    ~Button4St_DisEnAttPr_Lal() override = default;
};

class ButtonToggle5st_EnAttPrWrAtw_Lal : public FrameLTal, public ButtonToggle5st_EnAttPrWrAtw {
public:
    BUTTON_PLACED_FORMS(ButtonToggle5st_EnAttPrWrAtw_Lal, ButtonToggle5st_EnAttPrWrAtw)
    ~ButtonToggle5st_EnAttPrWrAtw_Lal() override = default;
};

class ButtonToggle7St_Lal : public FrameLTal, public ButtonToggle7St {
public:
    BUTTON_PLACED_FORMS(ButtonToggle7St_Lal, ButtonToggle7St)
    ~ButtonToggle7St_Lal() override = default;
};

// The table properties dialog's "borders visible" toggle: its own command.
// The owner wires the button's command link to the button itself; a click
// then flips the on value (0 becomes 1, anything else 0).
class ButtonTableBorderVisible : public ButtonToggle5st_EnAttPrWrAtw_Lal, public IDev_Kick {
public:
    ButtonTableBorderVisible(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip);
    ~ButtonTableBorderVisible() override = default;
    // Both the command link and the command: the link's own Kick reaches
    // this through the wired target.
    void Kick() override;
};
