/*
 * Notes a window of screen lines before a change and hands it to the view model's relayout
 * afterwards. NoteFirst and NoteKeptAfter fill the fields, and ReplaceLines reads them through
 * StartAfterChange.
 */
#include "editing/NotedLines.h"

#include "document/BlQK.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"

bool NotedLines::StartsParagraph(const IScrLine* line) {
    if (!line)
        return false;
    if (line->IsTable())
        return true;
    return line->startElement && line->startOffset == 0 && line->startElement->GetTypeCode() == BlQKType::kParagr;
}

void NotedLines::NoteFirst(IScrLine* line, POINT origin) {
    first_ = line;
    origin_ = origin;
    start_ = line ? ElemPos(line->startElement, line->startOffset) : ElemPos();
}

void NotedLines::NoteKeptAfter(IScrLine* line, POINT origin, int moreParagraphs) {
    IScrLine* kept = line;
    // toPass counts the paragraph starts still to cross. With moreParagraphs 1, the loop passes
    // the first start and stops at the second; origin.y then ends at the kept line's top.
    for (int toPass = 1 + moreParagraphs; kept;) {
        origin.y += kept->Height();
        kept = kept->next;
        if (kept && StartsParagraph(kept) && --toPass == 0)
            break;
    }
    kept_ = kept;
    keptOrigin_ = origin;
}

ElemPos NotedLines::StartAfterChange() const {
    ElemPos pos = start_;
    // An offset of 0 already starts the element, so only an end-of-element place moves.
    if (pos.element && pos.offset != 0 && pos.offset >= pos.element->GetLength() && pos.element->next)
        pos = ElemPos(pos.element->next, 0);
    return pos;
}

void NotedLines::ReplaceLines(Scroll* model) const {
    model->RelayoutReplacingLines(StartAfterChange(), first_, origin_, kept_, keptOrigin_);
}
