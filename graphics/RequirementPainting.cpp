// The red report of a failed Requirement on the main window.
#include <cstring>

#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "graphics/Selections.h"

// The painter is installed only while a context exists, so a report is never painted through a
// null context.
void SetSharedGrCont(GrCont* gc) {
    sharedGrCont = gc;
    SetRequirementPainter(gc ? PaintRequirementReport : nullptr);
}

// Draws the line at the DC's top-left in MM_TEXT pixels on a red background. The colours, map mode
// and font are put back afterwards, and the font is deleted.
void PaintRequirementReport(const char* line) {
    GrCont* gc = sharedGrCont;
    if (!gc || !line)
        return;
    HDC dc = gc->DC();
    HFONT font = CreateFontA(30, 15, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    COLORREF oldBk = SetBkColor(dc, 0x0808FF);
    COLORREF oldText = SetTextColor(dc, 0x000000);
    {
        // The selection ends at the closing brace, before DeleteObject, because a font that is
        // still selected is not deleted.
        GdiSelection select(*gc, font);
        int oldMode = SetMapMode(dc, MM_TEXT);
        TextOutA(dc, 0, 0, line, static_cast<int>(std::strlen(line)));
        SetMapMode(dc, oldMode);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    DeleteObject(font);
}
