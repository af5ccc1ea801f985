/*
 * Implements the guards: each constructor selects its object in the member initialiser list and
 * keeps what SelectObject returned, and each destructor hands that back through Restore before
 * freeing any pen it owns. The order of the fields matters here, because members are initialised
 * in declaration order: pen_ and handle_ are declared before previous_, so they already hold the
 * new pen when previous_ is initialised by selecting it.
 */
#include "graphics/Selections.h"

namespace {
// Puts the previous object back (a null previous means nothing was selected).
void Restore(GrCont* gc, HGDIOBJ previous) {
    if (previous)
        SelectObject(gc->DC(), previous);
}
}  // namespace

GdiSelection::GdiSelection(GrCont& gc)
    : context_(&gc), previous_(SelectObject(gc.DC(), GetStockObject(DEFAULT_GUI_FONT))) {}

GdiSelection::GdiSelection(GrCont& gc, HGDIOBJ h) : context_(&gc), previous_(SelectObject(gc.DC(), h)) {}

GdiSelection::~GdiSelection() { Restore(context_, previous_); }

ColourPenSelection::ColourPenSelection(GrCont& gc, const ColourWithInverse& c)
    : context_(&gc), pen_(c.ActivePen()), previous_(SelectObject(gc.DC(), pen_)) {}

ColourPenSelection::~ColourPenSelection() { Restore(context_, previous_); }

SolidPenSelection::SolidPenSelection(GrCont& gc, COLORREF colour, i32 width)
    : context_(&gc), pen_(CreatePen(PS_SOLID, width, colour)), previous_(SelectObject(gc.DC(), pen_)) {}

SolidPenSelection::~SolidPenSelection() {
    // Restore runs before DeleteObject so the pen is no longer selected into the DC when it is
    // deleted.
    Restore(context_, previous_);
    DeleteObject(pen_);
}

PenSelection::PenSelection(GrCont& gc, Pen& p)
    : context_(&gc), pen_(&p), handle_(p.CreateHandle()), previous_(SelectObject(gc.DC(), handle_)) {}

PenSelection::~PenSelection() {
    Restore(context_, previous_);
    pen_->ReleaseHandle(static_cast<HPEN>(handle_));
}
