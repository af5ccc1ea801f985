/*
 * Stores the choice list's entries in order, along with the sizes the popup needs; those sizes are
 * measured only while a graphics context is attached. Highlight and Unhighlight keep at most one
 * inverted line and repaint it through the view. The mouse handlers move the highlight, hand a
 * pressed entry's text and value to the owner, and close the popup on release. Paint covers the
 * clip with line text or the brush.
 */
#include "widgets/DropListModel.h"

#include "foundation/Requirement.h"
#include "graphics/Selections.h"
#include "widgets/IScrollView.h"

DropListModel::DropListModel(SolidBrush* brush, i32 inset) : brush(brush), inset(inset) {}

DropListModel::~DropListModel() {
    // The entries, made with new in AddItem, are deleted here before the list is cleared.
    for (auto* n = items.first; n; n = n->newer)
        delete n->item;
    items.Clear();
    delete font;
}

void DropListModel::AddItem(const char* text, u32 value) {
    // Only the last entry is compared, so a repeat further back is still appended: A, B, A gives
    // three entries.
    if (items.last && items.last->item->Equals(text))
        return;
    auto* entry = new StringAI(text, value, 0);
    items.Append(entry);
    ++count;
    // Without a context the sizes wait for AttachContext, which measures every entry.
    if (gc) {
        Measure(*entry);
        // Measure only ever raises lineHeight, so every line takes the tallest text's height:
        // height 16 and 5 entries give 80.
        totalHeight = lineHeight * count;
    }
}

StringAI* DropListModel::FindValue(u32 v) {
    for (auto* n = items.first; n; n = n->newer)
        if (n->item->value == v)
            return n->item;
    return nullptr;
}

StringAI* DropListModel::Entry(i32 i) {
    if (i < 0 || i >= count)
        return nullptr;
    // The range check guarantees Seek is only asked for an existing position.
    return items.Seek(i);
}

void DropListModel::Measure(const StringAI& entry) {
    GdiSelection select(*gc, font->GetHandle());
    int w = 0, h = 0;
    gc->TextExtent(entry.Text(), static_cast<int>(entry.Length()), &w, &h);
    // widest includes the inset, the margin left of each text.
    if (inset + w > widest)
        widest = inset + w;
    if (h > lineHeight)
        lineHeight = h;
}

void DropListModel::AttachContext(GrCont* context) {
    gc = context;
    if (!font)
        font = new FontNormal;
    // The sizes are reset first, so attaching a null context leaves them at 0, and LineAt then
    // answers -1.
    lineHeight = totalHeight = widest = 0;
    if (!gc)
        return;
    for (auto* n = items.first; n; n = n->newer)
        Measure(*n->item);
    totalHeight = count * lineHeight;
}

i32 DropListModel::LineAt(i32 y) const {
    if (lineHeight <= 0 || y < 0)
        return -1;
    return y / lineHeight;
}

void DropListModel::RepaintLine(i32 i) {
    if (view)
        view->RepaintDocumentRect(Rectl(0, i * lineHeight, widest + 200, (i + 1) * lineHeight));
}

bool DropListModel::Highlight(i32 i) {
    if (count == 0 || i < 0 || i >= count)
        return false;
    // The line is already highlighted, so nothing is repainted.
    if (i == highlighted)
        return true;
    // The old line is repainted uninverted before the new one is set, so at most one line is
    // inverted at a time.
    Unhighlight();
    highlighted = i;
    RepaintLine(i);
    return true;
}

void DropListModel::Unhighlight() {
    if (highlighted < 0)
        return;
    i32 old = highlighted;
    // The index is cleared before the repaint, so Paint draws the old line uninverted.
    highlighted = -1;
    RepaintLine(old);
}

void DropListModel::OnMouseMove(i32, i32 y) {
    if (count == 0)
        return;
    // Highlight moves the inversion itself; off the lines it is removed.
    if (!Highlight(LineAt(y)))
        Unhighlight();
    // Any move clears the press mark, so chosen is 1 only between a press on a line and the next
    // move.
    chosen = 0;
}

void DropListModel::OnLButtonDown(i32, i32 y) {
    if (count == 0)
        return;
    i32 line = LineAt(y);
    if (!Highlight(line)) {
        Unhighlight();
        return;
    }
    chosen = 1;
    // The owner gets the pressed entry's text and value at once; the popup closes only on release.
    if (StringAI* entry = Entry(line))
        if (owner)
            owner->SetText(*entry, entry->value);
}

void DropListModel::OnLButtonUp(i32, i32) {
    // May delete the popup and the view showing this model.
    if (owner)
        owner->CloseIfOpen();
}

void DropListModel::Fill(i32 l, i32 t, i32 r, i32 b) {
    if (l < r && t < b)
        gc->FillRect(Rectl(l, t, r, b), *brush);
}

void DropListModel::Paint(i32 x, i32 y, const Rectl& clip) {
    Requirement(gc != nullptr, "STL_01");
    // Besides the Requirement, a missing context returns without painting.
    if (!gc)
        return;
    const i32 h = lineHeight;
    // With no lines, no line height, or a clip wholly outside the lines' box, the whole clip is
    // filled with the brush.
    if (count == 0 || h <= 0 || !Rectl(x, y, x + widest, y + totalHeight).Intersects(clip)) {
        Fill(clip.left, clip.top, clip.right, clip.bottom);
        return;
    }
    i32 first = 0;
    i32 lineTop = y;
    if (clip.top < y) {
        Fill(clip.left, clip.top, clip.right, y);
    } else {
        // The first line starting at or below the clip's top; a line the
        // clip cuts at its top is left to the brush.
        first = (clip.top - y + h - 1) / h;
        Requirement(first >= 0, "STL_02");
        // With y 10, height 16 and clip.top 30, first is (20 + 15) / 16 = 2 and lineTop is 42, so
        // the band from 30 to 42 is brushed.
        lineTop = y + first * h;
        Fill(clip.left, clip.top, clip.right, lineTop);
    }
    // Not even one whole line fits above the clip's bottom, so the whole clip is brushed.
    if (lineTop + h > clip.bottom) {
        Fill(clip.left, clip.top, clip.right, clip.bottom);
        return;
    }
    if (clip.left < x)
        Fill(clip.left, lineTop, x, clip.bottom);
    // s is where text drawing starts: the later of the clip's left edge and the lines' left edge.
    const i32 s = clip.left > x ? clip.left : x;

    GdiSelection select(*gc, font->GetHandle());
    HDC dc = gc->DC();
    COLORREF oldBk = SetBkColor(dc, brush->colour);
    // Black text on the brush colour; both colours are restored at the end.
    COLORREF oldText = SetTextColor(dc, 0x000000);
    gc->SetTextAlignLeftTop();
    i32 i = first;
    for (; i < count; ++i, lineTop += h) {
        // A line that the clip cuts at its bottom is brushed rather than drawn in part.
        if (lineTop + h > clip.bottom) {
            Fill(clip.left, lineTop, clip.right, clip.bottom);
            break;
        }
        PaintLine(i, x, s, lineTop, clip);
    }
    // Below the last entry the pane's rest (the popup's spare pixels).
    if (i == count)
        Fill(clip.left, lineTop, clip.right, clip.bottom);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
}

void DropListModel::PaintLine(i32 i, i32 x, i32 s, i32 lineTop, const Rectl& clip) {
    const i32 lineBottom = lineTop + lineHeight;
    StringAI* text = Entry(i);
    i32 prefixWidth = 0, n = 0;
    // The n leading characters, of total width prefixWidth, are skipped, so drawing resumes at
    // textLeft, at or right of s.
    if (!text || !gc->CountCharsReachingWidth(*text, s - x - inset, &prefixWidth, &n)) {
        // The text ends before s.
        Fill(s, lineTop, clip.right, lineBottom);
    } else {
        const i32 textLeft = x + inset + prefixWidth;
        Requirement(textLeft >= s, "STL_03");
        Fill(s, lineTop, textLeft, lineBottom);
        // The inset margin left of the text is brushed where the clip reaches into it.
        if (x + inset > clip.left)
            Fill(clip.left, lineTop, x + inset, lineBottom);
        i32 fitWidth = 0, last = 0;
        Requirement(clip.right > clip.left, "STL_13");
        // last is the index of the last character that fits before the clip's right edge, and
        // fitWidth is the text's width up to and including it.
        bool fits = gc->LastCharFittingWidth(*text, clip.right - x - inset, &fitWidth, &last);
        if (!fits || last < n) {
            // Not even the first character to draw fits before the clip's
            // right edge.
            Fill(textLeft, lineTop, clip.right, lineBottom);
        } else {
            Requirement(last < static_cast<i32>(text->Length()), "STL_05");
            // Draws characters n through last inclusive: with n 2 and last 6, five characters.
            gc->TextOut(textLeft, lineTop, text->Text() + n, last - n + 1);
            const i32 textRight = x + inset + fitWidth;
            Requirement(textRight <= clip.right, "STL_15");
            if (textRight < clip.right)
                Fill(textRight, lineTop, clip.right, lineBottom);
        }
    }
    // The highlight inverts the line across the whole clip width, over text and brush alike.
    if (i == highlighted)
        gc->InvertRect(clip.left, lineTop, clip.right, lineBottom);
}
