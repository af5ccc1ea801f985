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
    const u32 ordinal = PlaceFor(f);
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
    BlQK* e = OpenAt(window, at);
    BlQK* before = e->prev;
    f.document->InsertBefore(post_, e);
    f.document->InsertBefore(new BlQKTagStylePostA(style), e);
    post_ = nullptr;
    // The posts take no room; the lines are renewed all the same, since the
    // positions after them moved and a word may have been split.
    return Put(f, window, before);
}

bool CommandPutStylePostsToChangeSoundStyle::Holds(const BlQK* e) const { return IsPost(e) && IsPost(e->next); }

void CommandPutStylePostsToChangeSoundStyle::TakeOut(CommandFrame& f, BlQK* e) {
    f.document->UnlinkAndDelete(e->next);
    post_ = static_cast<BlQKTagStylePostA*>(f.document->Unlink(e));
    post_->prev = post_->next = nullptr;
}
