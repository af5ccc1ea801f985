// A horizontal or vertical wave zoom chosen on the tool bar while nothing
// is selected: two style posts at the caret, the first with the caret's
// character style and the new zoom, the second restoring the caret's
// style, and the caret between them, where sound recorded or typed takes
// the new zoom. Only the horizontal zoom changes when it differs from the
// caret style's, else only the vertical one; when the caret's style has
// both wanted zooms already, nothing is done.
#pragma once

#include "editing/CommandPutAtCaret.h"
#include "win/types.h"

class BlQKTagStylePostA;

class CommandPutStylePostsToChangeSoundStyle : public CommandPutAtCaret {
public:
    // The tool bar's horizontal and vertical wave zooms (exponents of 2).
    CommandPutStylePostsToChangeSoundStyle(u8 horizontal, u8 vertical);
    ~CommandPutStylePostsToChangeSoundStyle() override;
    CommandPutStylePostsToChangeSoundStyle(const CommandPutStylePostsToChangeSoundStyle&) = delete;
    CommandPutStylePostsToChangeSoundStyle& operator=(const CommandPutStylePostsToChangeSoundStyle&) = delete;

private:
    PlaceCodes DoCodes() const override { return {"CPSPTCSS1", "CPSPTCSS2"}; }
    bool Prepare(const Scroll_Iter& at) override;
    void PutBefore(DataQK& document, BlQK* e) override;
    bool Holds(const BlQK* e) const override;
    void TakeOut(CommandFrame& f, BlQK* e) override;
    const char* InCellCode() const override { return "CPSPTCSSu1"; }
    const char* UndoCode() const override { return "CPSPTCSSu0"; }
    const char* StampCode() const override { return "gSCI_40"; }

    u8 horizontal_;
    u8 vertical_;
    // The changing post while it is not in the document.
    BlQKTagStylePostA* post_ = nullptr;
    // Between Prepare and PutBefore: the post bringing the caret's style
    // back.
    BlQKTagStylePostA* back_ = nullptr;
};
