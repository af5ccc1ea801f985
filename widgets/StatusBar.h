// The one-line strip at the bottom of the main window that shows the size of
// the document's content and its play time. FileAddrDisplA is a one-line
// display frame with its font, colours and graphics context; StatusBarA
// shows "Size: %d KB  Play time: %d sec." on it and is what the document
// file object reports to.
#pragma once

#include "document/IStatusBarServices.h"
#include "foundation/StringA.h"
#include "widgets/FrameLeaves.h"

class CFont;
class GrCont;

// A display that takes one line of text.
class ITextLineDisplay {
public:
    virtual void SetFileName(const StringA& text) = 0;

protected:
    ~ITextLineDisplay() = default;
};

// Left and top anchored, fixed height, free to grow in width; reacts to no
// click. The line set through ITextLineDisplay is kept, not shown.
class FileAddrDisplA : public FrameLTalInfFix, public ITextLineDisplay {
public:
    FileAddrDisplA(GrCont* gc, const Rectl& r, Background* painter, CFont* font, COLORREF textColour,
                   const COLORREF* backgroundColour);
    ~FileAddrDisplA() override = default;

    // The arrow cursor.
    void OnMouseEnter() override;
    void SetFileName(const StringA& text) override;

    const StringA& FileName() const { return fileName; }

protected:
    GrCont* context;
    CFont* font;
    COLORREF textColour;
    const COLORREF* backgroundColour;
    StringA fileName{static_cast<u32>(0)};
};

class StatusBarA : public FileAddrDisplA, public IStatusBarServices {
public:
    static constexpr size_t kTextSize = 48;

    StatusBarA(GrCont* gc, const Rectl& r, Background* painter, CFont* font, COLORREF textColour,
               const COLORREF* backgroundColour);
    ~StatusBarA() override = default;

    // Stores both figures and paints the whole bar at once: its background,
    // then the new line, so that nothing of a longer line before stays
    // after the new one's end.
    void SetSizeAndTime(u32 sizeBytes, u32 seconds) override;
    // Stores both figures; paints only when the size moved into another
    // step of 8 bytes.
    void SetSizeAndTimeThrottled(u32 sizeBytes, u32 seconds) override;
    // Both figures 0, nothing drawn.
    void ClearFigures() override;
    void SetFileName(const StringA& text) override { FileAddrDisplA::SetFileName(text); }
    // The whole bar: background, then the line.
    void Paint() override { Frame::Paint(); }
    void PaintContents() override;
    // A repaint of part of the bar (the window exposed or repainted): the
    // line shown last, as it was.
    void PaintContentsIn(const Rectl& clip) override;

    // Formats the line and draws it at (left + 2, top + 2) in the bar's font
    // and colours, under the document lock.
    void DrawText();

    u32 Size() const { return size; }
    u32 PlayTime() const { return playTime; }
    i32 SizeInKB() const { return sizeInKB; }
    const char* Text() const { return text; }

private:
    u32 size = 0;
    u32 playTime = 0;
    char text[kTextSize] = {};
    i32 textRow = 2;
    i32 sizeInKB = -1;
    // Draws the formatted line.
    void DrawLine();
};
