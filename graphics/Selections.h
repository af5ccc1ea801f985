// Scope guards that select a GDI object into a context's DC and put the
// previous one back when they end. Guards on one context are strictly
// nested: the newest ends first.
#pragma once

#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"
#include "graphics/Pens.h"

class GdiSelection {
public:
    // Selects the stock DEFAULT_GUI_FONT.
    explicit GdiSelection(GrCont& gc);
    GdiSelection(GrCont& gc, HGDIOBJ h);
    ~GdiSelection();
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

private:
    GrCont* context_;
    HGDIOBJ previous_;
};

// Selects the colour's pen, or its inverse pen when use-inverse is set.
class ColourPenSelection {
public:
    ColourPenSelection(GrCont& gc, const ColourWithInverse& c);
    ~ColourPenSelection();
    ColourPenSelection(const ColourPenSelection&) = delete;
    ColourPenSelection& operator=(const ColourPenSelection&) = delete;

private:
    GrCont* context_;
    HPEN pen_;
    HGDIOBJ previous_;
};

// Creates a solid pen, selects it, and deletes it at the end.
class SolidPenSelection {
public:
    SolidPenSelection(GrCont& gc, COLORREF colour, i32 width);
    ~SolidPenSelection();
    SolidPenSelection(const SolidPenSelection&) = delete;
    SolidPenSelection& operator=(const SolidPenSelection&) = delete;

private:
    GrCont* context_;
    HPEN pen_;
    HGDIOBJ previous_;
};

// Has a Pen make its handle, selects it, and has the Pen release it.
class PenSelection {
public:
    PenSelection(GrCont& gc, Pen& p);
    ~PenSelection();
    PenSelection(const PenSelection&) = delete;
    PenSelection& operator=(const PenSelection&) = delete;

private:
    GrCont* context_;
    Pen* pen_;
    HGDIOBJ handle_;
    HGDIOBJ previous_;
};
