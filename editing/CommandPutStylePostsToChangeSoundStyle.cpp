/*
 * Puts a pair of style posts at the caret to change the wave zoom there, through
 * CommandPutAtCaret's hooks. Prepare builds the posts, PutBefore inserts them in order, Holds
 * recognises two posts in a row, and TakeOut deletes the second and keeps the first for the next
 * Do.
 */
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

CommandPutStylePostsToChangeSoundStyle::~CommandPutStylePostsToChangeSoundStyle() {
    delete post_;
    delete back_;
}

bool CommandPutStylePostsToChangeSoundStyle::Prepare(const Scroll_Iter& at) {
    const CharStyle* here = at.CurrentStyle();
    if (!CommandFrame::Require(here != nullptr, "CPSPTCSS3"))
        return false;
    const CharStyle style = *here;
    // The first Do builds post_ from the caret's style; later Dos reuse the post_ that Undo kept.
    // When neither zoom differs, returning false without Require refuses silently.
    if (!placed_) {
        CharStyle changed = style;
        if (style.waveHoriz.value != horizontal_)
            changed.waveHoriz.value = horizontal_;
        else if (style.waveVert.value != vertical_)
            changed.waveVert.value = vertical_;
        else
            return false;
        post_ = new BlQKTagStylePostA(changed);
    } else if (!CommandFrame::Require(post_ != nullptr, "CPSPTCSS0")) {
        return false;
    }
    // back_ is rebuilt on every Do from the style now at the caret, since Undo deletes the
    // restoring post.
    delete back_;
    back_ = new BlQKTagStylePostA(style);
    return true;
}

// The posts take no room; the lines are renewed all the same, since the
// positions after them moved and a word may have been split.
void CommandPutStylePostsToChangeSoundStyle::PutBefore(DataQK& document, BlQK* e) {
    document.InsertBefore(post_, e);
    document.InsertBefore(back_, e);
    post_ = back_ = nullptr;
}

bool CommandPutStylePostsToChangeSoundStyle::Holds(const BlQK* e) const { return IsPost(e) && IsPost(e->next); }

void CommandPutStylePostsToChangeSoundStyle::TakeOut(CommandFrame& f, BlQK* e) {
    f.document->UnlinkAndDelete(e->next);
    post_ = static_cast<BlQKTagStylePostA*>(f.document->Unlink(e));
    post_->prev = post_->next = nullptr;
}
