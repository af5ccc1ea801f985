#include "document/HtmlWalk_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "foundation/FileStreams.h"

HtmlWalk_Iter::HtmlWalk_Iter(BlQK* start, const CharStyle& style) : element(start), styles(style) {}

HtmlWalk_Iter::~HtmlWalk_Iter() = default;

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

void HtmlWalk_Iter::KeepSideFile(std::unique_ptr<FileBinWr> file) { sideFiles_.push_back(std::move(file)); }

bool HtmlWalk_Iter::CommitSideFiles() {
    bool ok = true;
    for (auto& f : sideFiles_)
        ok = f->Commit() && ok;
    sideFiles_.clear();
    return ok;
}
