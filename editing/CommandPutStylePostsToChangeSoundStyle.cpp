#include "editing/CommandPutStylePostsToChangeSoundStyle.h"

#include "document/BlQKStylePost.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

namespace {

bool IsPost(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kStylePost; }

}  // namespace

CommandPutStylePostsToChangeSoundStyle::CommandPutStylePostsToChangeSoundStyle(u8 horizontal, u8 vertical)
    : horizontal_(horizontal), vertical_(vertical) {}

CommandPutStylePostsToChangeSoundStyle::~CommandPutStylePostsToChangeSoundStyle() { delete post_; }

bool CommandPutStylePostsToChangeSoundStyle::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const u32 ordinal = placed_ ? ordinal_ : f.model->caret.Ordinal();
    Scroll_Iter at = f.At(ordinal);
    if (!f.RequireInCellIfInTable(at, "CPSPTCSS1") || !f.RequireInsideParagraph(at, "CPSPTCSS2"))
        return f.Refuse();
    const CharStyle* here = at.CurrentStyle();
    if (!f.Require(here != nullptr, "CPSPTCSS3"))
        return f.Refuse();
    const CharStyle style = *here;
    if (!placed_) {
        CharStyle changed = style;
        if (style.waveHoriz.value != horizontal_)
            changed.waveHoriz.value = horizontal_;
        else if (style.waveVert.value != vertical_)
            changed.waveVert.value = vertical_;
        else
            return f.Refuse();
        post_ = new BlQKTagStylePostA(changed);
        ordinal_ = ordinal;
        placed_ = true;
    } else if (!f.Require(post_ != nullptr, "CPSPTCSS0")) {
        return f.Refuse();
    }
    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, true);
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    BlQK* before = e->prev;
    f.document->InsertBefore(post_, e);
    f.document->InsertBefore(new BlQKTagStylePostA(style), e);
    post_ = nullptr;
    before->UpdatePositionsFrom();
    // The posts take no room; the lines are renewed all the same, since the
    // positions after them moved and a word may have been split.
    window.Relayout(f.model, ordinal_ + 1);
    f.PlaceCaret(ordinal_ + 1);
    return true;
}

void CommandPutStylePostsToChangeSoundStyle::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal_);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    if (!f.RequireInCellIfInTable(at, "CPSPTCSSu1") ||
        !f.Require(k == 0 && IsPost(e) && IsPost(e->next) && e->prev, "CPSPTCSSu0")) {
        f.Refuse();
        return;
    }
    BlQK* before = e->prev;
    RelayoutWindow window;
    window.Note(at, before->position, 1);
    f.document->UnlinkAndDelete(e->next);
    post_ = static_cast<BlQKTagStylePostA*>(f.document->Unlink(e));
    post_->prev = post_->next = nullptr;
    before->UpdatePositionsFrom();
    f.document->JoinWithNext(before);
    window.Relayout(f.model, ordinal_);
    f.PlaceCaret(ordinal_);
    f.CheckStamp(stamp_, "gSCI_40");
}
