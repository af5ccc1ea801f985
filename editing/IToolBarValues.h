// The tool bar's values as the editing code reads them: the formatting
// entry points and the typing command with a pending style take their
// values from here, and the command context answers the view's zoom and
// style display through it. The tool bar implements it and publishes itself
// through globalToolBar while it exists.
#pragma once

#include "win/types.h"

class BlQK;
class CharStyle;
class StringA;
class StyleParagr;

class IToolBarValues {
public:
    // The number at the start of the font-height list's text.
    virtual i32 GetFontHeight() = 0;
    // The wave-scale lists' values (exponents of 2, 0 meaning 100 %).
    virtual i32 GetWaveDimHorizIndex() = 0;
    virtual i32 GetWaveDimVertIndex() = 0;
    // The zoom list's value, 32 meaning 100 %.
    virtual i32 GetZoomIndex() = 0;
    // The colour buttons' indexes into the style tables' colour list.
    virtual u16 GetTextColour() = 0;
    virtual u16 GetBackgroundColour() = 0;
    // The font-family list's text as shown.
    virtual const StringA& GetFontFamilyText() = 0;
    // Shows a style: the element is not read.
    virtual void ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) = 0;
    // Sets the style's font, text colour and background colour from the
    // tool bar; its other fields stay.
    virtual void BuildFontDescr(CharStyle& style) = 0;
    // The tool bar's width in pixels.
    virtual i32 GetWidth() = 0;

protected:
    ~IToolBarValues() = default;
};

// The tool bar while it exists; null before it is built and after it goes.
extern IToolBarValues* globalToolBar;
