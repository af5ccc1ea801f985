/*
 * Moves the export walker one element along the chain. It remembers the last table and paragraph
 * tags it passed and pushes the style of every other element it leaves.
 */
#include "document/HtmlWalk_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"

HtmlWalk_Iter::HtmlWalk_Iter(BlQK* start) : element(start), styles(CharStyle()) {}

HtmlWalk_Iter::HtmlWalk_Iter(BlQK* start, const CharStyle& style) : element(start), styles(style) {}

bool HtmlWalk_Iter::StepForward() {
    // A null element also stops the walk, and the walk never moves past the last element.
    if (!element || !element->next)
        return false;
    u32 type = element->GetTypeCode();
    if (type == BlQKType::kTable)
        table = static_cast<BlQKTagTable*>(element);
    else if (type == BlQKType::kParagr)
        paragraph = static_cast<BlQKTagParagr*>(element);
    else
        element->PushStyle(&styles);
    element = element->next;
    return true;
}
