// The entries of a drop-down choice list and their painting in the list's
// popup: texts with a 32-bit value each, all lines as high as the tallest
// text, the line under the pointer inverted. The field owns the model; the
// popup's view (ScrollView0) shows it while the popup is open and calls its
// mouse operations with points in model coordinates (x from the lines' left
// edge, y from the first line's top).
#pragma once

#include "foundation/ListpT.h"
#include "foundation/StringA.h"
#include "graphics/Fonts.h"
#include "graphics/GrCont.h"

class IScrollView;

// What the model calls on its field.
class IChoiceListDrD_to_DrDWnd {
public:
    virtual void CloseIfOpen() = 0;
    virtual void SetText(const StringA& text, u32 value) = 0;

protected:
    ~IChoiceListDrD_to_DrDWnd() = default;
};

class DropListModel {
public:
    DropListModel(SolidBrush* brush, i32 inset);
    ~DropListModel();
    DropListModel(const DropListModel&) = delete;
    DropListModel& operator=(const DropListModel&) = delete;

    void SetOwner(IChoiceListDrD_to_DrDWnd* o) { owner = o; }
    // Appends an entry, unless the last entry has the same text. While a
    // context is attached the sizes follow.
    void AddItem(const char* text, u32 value);
    // The first entry with the value, or null.
    StringAI* FindValue(u32 v);
    StringAI* Entry(i32 i);
    // Measures every entry with the model's font (made on the first
    // attachment) on the popup's context.
    void AttachContext(GrCont* context);

    // Inverts line i (false when there is no such line).
    bool Highlight(i32 i);
    void Unhighlight();
    // Paints the lines with line 0's top-left corner at the window point
    // (x, y), within clip.
    void Paint(i32 x, i32 y, const Rectl& clip);

    void OnMouseMove(i32 x, i32 y);
    void OnLButtonDown(i32 x, i32 y);
    void OnLButtonUp(i32 x, i32 y);

    IScrollView* view = nullptr;
    IChoiceListDrD_to_DrDWnd* owner = nullptr;
    ListpTIndex<StringAI> items;
    i32 count = 0;
    i32 lineHeight = 0;
    i32 totalHeight = 0;
    i32 widest = 0;
    i32 highlighted = -1;
    GrCont* gc = nullptr;
    FontNormal* font = nullptr;
    SolidBrush* brush;
    i32 inset;
    u8 chosen = 0;

private:
    // The line under a model y, or -1 above the first line; no division
    // when the lines have no height.
    i32 LineAt(i32 y) const;
    void Measure(const StringAI& entry);
    void RepaintLine(i32 i);
    void Fill(i32 l, i32 t, i32 r, i32 b);
    void PaintLine(i32 i, i32 x, i32 s, i32 lineTop, const Rectl& clip);
};
