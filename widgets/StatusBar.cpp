#include "widgets/StatusBar.h"

#include <cstdio>

#include "document/ElementPainting.h"
#include "foundation/CursorSet.h"
#include "graphics/Fonts.h"
#include "graphics/GrCont.h"
#include "win/gdi.h"

FileAddrDisplA::FileAddrDisplA(GrCont* gc, const Rectl& r, Background* painter, CFont* font, COLORREF textColour,
                               const COLORREF* backgroundColour)
    : Frame(r, painter),
      FrameLTalInfFix(r, painter),
      context(gc),
      font(font),
      textColour(textColour),
      backgroundColour(backgroundColour) {}

void FileAddrDisplA::OnMouseEnter() {
    if (cursorSet)
        SetCursor((*cursorSet)[CursorSet::Arrow]);
}

void FileAddrDisplA::SetFileName(const StringA& text) { fileName.Assign(text.Text()); }

StatusBarA::StatusBarA(GrCont* gc, const Rectl& r, Background* painter, CFont* font, COLORREF textColour,
                       const COLORREF* backgroundColour)
    : Frame(r, painter), FileAddrDisplA(gc, r, painter, font, textColour, backgroundColour) {}

void StatusBarA::SetSizeAndTime(u32 sizeBytes, u32 seconds) {
    size = sizeBytes;
    playTime = seconds;
    Paint();
}

void StatusBarA::SetSizeAndTimeThrottled(u32 sizeBytes, u32 seconds) {
    bool moved = (sizeBytes >> 3) != (size >> 3);
    size = sizeBytes;
    playTime = seconds;
    if (moved)
        Paint();
}

void StatusBarA::ClearFigures() {
    size = 0;
    playTime = 0;
}

void StatusBarA::PaintContents() {
    HDC dc = context->DC();
    HGDIOBJ previousFont = SelectObject(dc, font->GetHandle());
    SetTextColor(dc, textColour);
    SetBkColor(dc, *backgroundColour);
    context->SetTextAlignLeftTop();
    DrawText();
    SelectObject(dc, previousFont);
}

void StatusBarA::DrawText() {
    // Rounded up to whole kilobytes; in 64 bits, so that the largest sizes do
    // not wrap to 0.
    sizeInKB = static_cast<i32>((static_cast<u64>(size) + 1023) >> 10);
    std::snprintf(text, sizeof text, "Size: %d KB  Play time: %d sec.", sizeInKB, static_cast<int>(playTime));
    DrawLine();
}

void StatusBarA::PaintContentsIn(const Rectl& clip) {
    if (!text[0] || clip.right <= clip.left || clip.bottom <= clip.top)
        return;
    // The line shown last, cut at the clip: the pixels there are those the
    // line had before, and nothing outside the clip changes.
    DocumentLockScope lock;
    context->PushClip(clip);
    DrawLine();
    context->PopClip();
}

void StatusBarA::DrawLine() {
    // The setters draw on the window's shared context, as the caret mover
    // and the recording display do from their threads: under the lock.
    DocumentLockScope lock;
    HDC dc = context->DC();
    COLORREF previousBack = SetBkColor(dc, *backgroundColour);
    COLORREF previousText = SetTextColor(dc, textColour);
    HGDIOBJ previousFont = SelectObject(dc, font->GetHandle());
    UINT previousAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    context->TextOut(left + 2, top + textRow, text);
    SetTextAlign(dc, previousAlign);
    SelectObject(dc, previousFont);
    SetTextColor(dc, previousText);
    SetBkColor(dc, previousBack);
}
