// The "Paragraph properties" dialog: the paragraph style at the caret
// (alignment, top margin, first-line indent, left and right margins, line
// spacing) with a live preview. OK turns exactly the changed values into
// paragraph change agents; OK without a change counts as Cancel.
#pragma once

#include "app/ParagraphPreview.h"
#include "app/PropertiesDialog.h"
#include "app/RadioControllers.h"

class ChangeParagrAgentColl;
class StyleParagr;

class DialogParagrPropert : public PropertiesDialog {
public:
    // The spins in the order MakeAgents appends their agents.
    enum Field { kFirstLine, kLeft, kTop, kRight, kSpacing, kFieldCount };
    static constexpr int kQuitAccepted = 21;
    static constexpr int kQuitNotAccepted = 20;
    static constexpr i32 kClientWidth = 600, kClientHeight = 310;

    // Builds, shows and runs the dialog over owner with the style's values;
    // returns when the dialog has ended.
    DialogParagrPropert(::Window& owner, const StyleParagr& style);
    ~DialogParagrPropert() override;

    // Accepted when any value or the alignment was touched: quit code 21,
    // else 20.
    void OnOK() override;
    void OnCancel() override;
    void Acknowledge() override { PaintPreview(); }
    void PaintPreview();

    // The agents of the changed fields (first-line indent, left, top and
    // right margins, line spacing, then the alignment), owned by the
    // caller; null when nothing changed.
    ChangeParagrAgentColl* MakeAgents();

    ControlSpin& Spin(Field f) { return *spins[f]; }
    ButtonToggle5st_EnAttPrWrAtw_Lal& AlignmentButton(i32 i) { return *alignButtons[i]; }
    ParagraphPreviewValues PreviewValues();

    // The class "WCPP_QK", registered on the first call.
    static WindowClass& Class();

    ContrAlign4BttnsGroup alignment;

protected:
    void PaintDialog() override;
    bool OwnQuitCode(int code) const override;

private:
    PixmapFast leftStrip, centreStrip, rightStrip, justifyStrip;
    ControlSpin* spins[kFieldCount] = {};
    ButtonToggle5st_EnAttPrWrAtw_Lal* alignButtons[4] = {};
};
