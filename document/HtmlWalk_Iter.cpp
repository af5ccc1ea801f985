#include "document/HtmlWalk_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"

HtmlWalk_Iter::HtmlWalk_Iter(BlQK* start) : element(start), styles(CharStyle()) {}

bool HtmlWalk_Iter::StepForward() {
    if (!element || !element->next)
        return false;
    u32 t = element->GetTypeCode();
    if (t == BlQKType::kTable)
        table = static_cast<BlQKTagTable*>(element);
    else if (t == BlQKType::kParagr)
        paragraph = static_cast<BlQKTagParagr*>(element);
    else
        element->PushStyle(&styles);
    element = element->next;
    return true;
}
