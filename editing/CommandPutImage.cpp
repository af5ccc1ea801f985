#include "editing/CommandPutImage.h"

#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

CommandPutImage::CommandPutImage(BlQK_Image* picture) : picture_(picture) {}

CommandPutImage::CommandPutImage(BlQK_Image* picture, u32 ordinal)
    : picture_(picture), ordinal_(ordinal), placed_(true) {}

CommandPutImage::~CommandPutImage() { delete picture_; }

bool CommandPutImage::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const u32 ordinal = placed_ ? ordinal_ : f.model->caret.Ordinal();
    Scroll_Iter at = f.At(ordinal);
    if (!f.Require(picture_ != nullptr, "CPIr0") || !f.RequireInCellIfInTable(at, "CPUCr1") ||
        !f.RequireInsideParagraph(at, "CPIr2"))
        return f.Refuse();
    ordinal_ = ordinal;
    placed_ = true;
    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, true);
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    f.document->InsertBefore(picture_, e);
    picture_->prev->UpdatePositionsFrom();
    picture_ = nullptr;
    window.Relayout(f.model, ordinal_ + 1);
    f.PlaceCaret(ordinal_ + 1);
    return true;
}

void CommandPutImage::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal_);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    if (!f.RequireInCellIfInTable(at, "CPIu2") ||
        !f.Require(e && k == 0 && e->GetTypeCode() == BlQKType::kImage && e->prev, "CPIu0")) {
        f.Refuse();
        return;
    }
    // The word joined again may not fit where its head stood, or may fit on
    // the line before.
    BlQK* before = e->prev;
    RelayoutWindow window;
    window.Note(at, before->position, 1);
    picture_ = static_cast<BlQK_Image*>(f.document->Unlink(e));
    picture_->prev = picture_->next = nullptr;
    before->UpdatePositionsFrom();
    f.document->JoinWithNext(before);
    window.Relayout(f.model, ordinal_);
    f.PlaceCaret(ordinal_);
    f.CheckStamp(stamp_, "gSCI_39");
}
