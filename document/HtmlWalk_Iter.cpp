#include "document/HtmlWalk_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"

HtmlWalk_Iter::HtmlWalk_Iter(BlQK* start, const CharStyle& style) : element(start), styles(style) {}

bool HtmlWalk_Iter::StepForward() {
    if (!element || !element->next)
        return false;
    u32 type = element->GetTypeCode();
    if (type == BlQKType::kTable)
        table = element;
    else if (type == BlQKType::kParagr)
        paragraph = static_cast<BlQKTagParagr*>(element);
    else
        element->PushStyle(&styles);
    element = element->next;
    return true;
}
