#include "editing/LinesWindow.h"

#include "document/BlQK.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"

namespace {

// A line holds the places [StartOrdinal, EndOrdinal).
bool Holds(const IScrLine* line, u32 ordinal) { return ordinal < line->EndOrdinal() || !line->next; }

bool StartsTextParagraph(const IScrLine* line) {
    return !line->IsTable() && NotedLines::StartsParagraph(line);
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
    NoteFirst(line, POINT{0, y});

    // The kept line: past the paragraph holding `to` and as many more.
    IScrLine* last = line;
    i32 lastY = y;
    while (!Holds(last, to)) {
        lastY += last->Height();
        last = last->next;
    }
    NoteKeptAfter(last, POINT{0, lastY}, moreParagraphs);
}

void LinesWindow::Relayout(Scroll* model) const {
    if (!first_ || !model)
        return;
    ReplaceLines(model);
}
