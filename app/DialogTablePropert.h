// The table properties dialog, in two modes: "Insert Table" asks for the
// size and look of a new table, "Table Properties" shows and changes those
// of an existing one (its column and row counts stay hidden). OK writes
// every value back into the record it was given.
#pragma once

#include <memory>

#include "app/PropertiesDialog.h"
#include "app/RadioControllers.h"
#include "document/TableProps.h"
#include "widgets/ButtonColor.h"

class DialogTablePropert : public PropertiesDialog {
public:
    enum Field {
        kColumns,
        kRows,
        kWidth,
        kOuterLeft,
        kOuterTop,
        kOuterRight,
        kOuterBottom,
        kCellLeft,
        kCellTop,
        kCellRight,
        kCellBottom,
        kFieldCount
    };
    static constexpr int kQuitAccepted = 17;
    static constexpr int kQuitCancelled = 18;
    static constexpr i32 kClientWidth = 462, kClientHeight = 375;

    // Builds, shows and runs the dialog over owner on props, which OK
    // rewrites in place; returns when the dialog has ended.
    DialogTablePropert(::Window& owner, TableProps& props, bool insert);
    ~DialogTablePropert() override;

    // Always accepts: every value goes into the record; quit code 17.
    void OnOK() override;
    void OnCancel() override;
    // Nothing is previewed.
    void Acknowledge() override {}

    ControlSpin& Spin(Field f) { return *spins[f]; }
    bool Shown(Field f) const { return f > kRows || insertMode; }
    ButtonColorAskDialog& ColourButton() { return *colourButton; }
    ButtonTableBorderVisible& BorderButton() { return *borderButton; }
    ButtonToggle5st_EnAttPrWrAtw_Lal& AlignmentButton(i32 i) { return *alignButtons[i]; }
    ButtonToggle5st_EnAttPrWrAtw_Lal& VerticalButton(i32 i) { return *verticalButtons[i]; }

    // The class "WCTP_QK", registered on the first call.
    static WindowClass& Class();

    ContrAlign3 alignment;
    ContrVertInCellAlign vertical;

protected:
    void PaintDialog() override;
    bool OwnQuitCode(int code) const override;

private:
    void SetMargins(Field first, const RectMargins& m);
    RectMargins Margins(Field first);

    bool insertMode;
    TableProps* props;
    // Hands the margins to the record.
    RectMargins scratch;
    PixmapFast colourStrip, borderStrip;
    PixmapFast alignStrips[3];
    PixmapFast verticalStrips[3];
    ControlSpin* spins[kFieldCount] = {};
    // Columns and Rows in change mode, where the frames do not hold them.
    std::unique_ptr<ControlSpin> unshown[2];
    ButtonColorAskDialog* colourButton = nullptr;
    ButtonTableBorderVisible* borderButton = nullptr;
    ButtonToggle5st_EnAttPrWrAtw_Lal* alignButtons[3] = {};
    ButtonToggle5st_EnAttPrWrAtw_Lal* verticalButtons[3] = {};
};
