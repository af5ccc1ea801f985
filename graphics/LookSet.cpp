/*
 * Builds the editor's shared brushes, fonts and pens and publishes the newest instance through
 * lookSet. The destructor clears lookSet only while it still points at this instance.
 */
#include "graphics/LookSet.h"

#include <initializer_list>

LookSet* lookSet = nullptr;

LookSet::LookSet()
    : faceBrush(new SolidBrush{0xE0E6EC}),
      lightFaceBrush(new SolidBrush{0xF0F3F6}),
      normalFont(new FontNormal),
      largeTextFont(new FontExperim(14)),
      smallTextFont(new FontExperim(12)),
      currentPen(&blackPen) {
    lookSet = this;
}

LookSet::~LookSet() {
    delete normalFont;
    delete largeTextFont;
    delete smallTextFont;
    // The two heap brushes lose both their GDI handle and the object, while the member brushes
    // release only the handle they made.
    for (SolidBrush* b : {faceBrush, lightFaceBrush}) {
        if (b->brush)
            DeleteObject(b->brush);
        delete b;
    }
    for (SolidBrush* b : {&sunkenFaceBrush, &brush, &highlightBrush, &whiteBrush, &redBrush, &greenBrush})
        if (b->brush)
            DeleteObject(b->brush);
    if (lookSet == this)
        lookSet = nullptr;
}

COLORREF& LookSet::WindowColour() {
    // Read anew on each call, so a changed system colour scheme is picked up. The returned
    // reference lives as long as the LookSet.
    windowColour = GetSysColor(COLOR_WINDOW);
    return windowColour;
}

COLORREF& LookSet::WindowTextColour() {
    windowTextColour = GetSysColor(COLOR_WINDOWTEXT);
    return windowTextColour;
}
