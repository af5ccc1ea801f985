// The brushes, pens, fonts and colours of the editor's own look. The
// workbench builds one at start-up; it is reachable through lookSet.
#pragma once

#include "graphics/Fonts.h"
#include "graphics/GrCont.h"
#include "graphics/Pens.h"

class LookSet {
public:
    LookSet();
    ~LookSet();
    LookSet(const LookSet&) = delete;
    LookSet& operator=(const LookSet&) = delete;

    // Refresh the member from the system colour and return it.
    COLORREF& WindowColour();
    COLORREF& WindowTextColour();

    SolidBrush* faceBrush;
    SolidBrush* lightFaceBrush;
    SolidBrush sunkenFaceBrush{0xD0D6DC};
    SolidBrush brush{0xD8E0E6};
    SolidBrush highlightBrush{0x80FFFF};
    SolidBrush whiteBrush{0xFFFFFF};
    SolidBrush redBrush{0x0000FF};
    SolidBrush greenBrush{0x00FF00};
    FontNormal* normalFont;
    FontExperim* largeTextFont;
    FontExperim* smallTextFont;
    PenWhite whitePen;
    PenBlack blackPen;
    Pen* currentPen;
    Pen facePen{0xE0E6EC, 0};
    Pen lightShadowPen{0xA0A0A0, 0};
    Pen shadowPen{0x808080, 0};
    Pen darkShadowPen{0x808080, 0};
    Pen highlightPen{0x80FFFF, 0};
    COLORREF cornerColour = 0xC0C0C0;
    COLORREF plainColour = 0x000000;
    COLORREF grey = 0x808080;
    COLORREF windowColour = 0;
    COLORREF windowTextColour = 0;
    i32 size = 12;
};

extern LookSet* lookSet;
