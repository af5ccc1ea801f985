/*
 * Puts a held picture element at the caret through CommandPutAtCaret's hooks, passing ownership
 * between the command and the document on each Do and Undo.
 */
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

bool CommandPutImage::Ready() const { return CommandFrame::Require(picture_ != nullptr, "CPIr0"); }

void CommandPutImage::PutBefore(DataQK& document, BlQK* e) {
    document.InsertBefore(picture_, e);
    // The document now holds the picture; nulling it keeps the destructor from deleting it, and
    // Ready refuses until Undo takes it back.
    picture_ = nullptr;
}

bool CommandPutImage::Holds(const BlQK* e) const { return e && e->GetTypeCode() == BlQKType::kImage; }

void CommandPutImage::TakeOut(CommandFrame& f, BlQK* e) {
    picture_ = static_cast<BlQK_Image*>(f.document->Unlink(e));
    picture_->prev = picture_->next = nullptr;
}
