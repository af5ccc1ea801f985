#include "editing/LinesWindow.h"

#include "document/BlQK.h"
#include "editing/RelayoutWindow.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"

namespace {

// A line holds the places [StartOrdinal, EndOrdinal).
bool Holds(const IScrLine* line, u32 ordinal) { return ordinal < line->EndOrdinal() || !line->next; }

bool StartsTextParagraph(const IScrLine* line) {
    return !line->IsTable() && RelayoutWindow::StartsParagraph(line);
}

}  // namespace

void LinesWindow::Note(Scroll* model, u32 from, u32 to, int moreParagraphs) {
    first_ = kept_ = nullptr;
    IScrLine* line = model ? model->lines.first : nullptr;
    if (!line)
        return;
    i32 y = 0;
    while (!Holds(line, from)) {
        y += line->Height();
        line = line->next;
    }
    // A word made narrower may move back onto the line before; a table is
    // laid out from the style the text line before it ends with.
    if (!StartsTextParagraph(line)) {
        do {
            if (!line->prev)
                break;
            line = line->prev;
            y -= line->Height();
        } while (line->IsTable());
    }
    first_ = line;
    origin_ = POINT{0, y};
    start_ = ElemPos(line->startElement, line->startOffset);

    // The kept line: past the paragraph holding `to` and as many more.
    IScrLine* last = line;
    i32 lastY = y;
    while (!Holds(last, to)) {
        lastY += last->Height();
        last = last->next;
    }
    IScrLine* kept = last;
    i32 keptY = lastY;
    for (int toPass = 1 + moreParagraphs; kept;) {
        keptY += kept->Height();
        kept = kept->next;
        if (kept && RelayoutWindow::StartsParagraph(kept) && --toPass == 0)
            break;
    }
    kept_ = kept;
    keptOrigin_ = POINT{0, keptY};
}

void LinesWindow::Relayout(Scroll* model) const {
    if (!first_ || !model)
        return;
    ElemPos pos = start_;
    // A line noted as starting at the end of an element starts at its
    // successor once the element was split there.
    if (pos.element && pos.offset != 0 && pos.offset >= pos.element->GetLength() && pos.element->next)
        pos = ElemPos(pos.element->next, 0);
    model->RelayoutReplacingLines(pos, first_, origin_, kept_, keptOrigin_);
}
