#include "editing/CommandPutImage.h"

#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

CommandPutImage::CommandPutImage(BlQK_Image* picture) : picture_(picture) {}

CommandPutImage::CommandPutImage(BlQK_Image* picture, u32 ordinal) : CommandPutAtCaret(ordinal), picture_(picture) {}

CommandPutImage::~CommandPutImage() { delete picture_; }

bool CommandPutImage::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const u32 ordinal = PlaceFor(f);
    Scroll_Iter at = f.At(ordinal);
    if (!f.Require(picture_ != nullptr, "CPIr0") || !f.RequireInCellIfInTable(at, "CPUCr1") ||
        !f.RequireInsideParagraph(at, "CPIr2"))
        return f.Refuse();
    ordinal_ = ordinal;
    placed_ = true;
    RelayoutWindow window;
    BlQK* e = OpenAt(window, at);
    BlQK* before = e->prev;
    f.document->InsertBefore(picture_, e);
    picture_ = nullptr;
    return Put(f, window, before);
}

bool CommandPutImage::Holds(const BlQK* e) const { return e && e->GetTypeCode() == BlQKType::kImage; }

void CommandPutImage::TakeOut(CommandFrame& f, BlQK* e) {
    picture_ = static_cast<BlQK_Image*>(f.document->Unlink(e));
    picture_->prev = picture_->next = nullptr;
}
