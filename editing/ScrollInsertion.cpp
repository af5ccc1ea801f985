// The view model's insertion and cell entry points: Insert Picture, Insert
// Table, Combine Cells, Split Cell, and a dragged block of cells dropped as
// a new table into body text.
#include <algorithm>
#include <memory>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "document/ElementPainting.h"
#include "editing/CommandCombineSubtable.h"
#include "editing/CommandInsertExtern.h"
#include "editing/CommandPutImage.h"
#include "editing/CommandSplitCell.h"
#include "editing/ICommandContext.h"
#include "editing/CellBlockRange.h"
#include "editing/CommandFrame.h"
#include "editing/HeldViews.h"
#include "foundation/ByteStreams.h"
#include "foundation/MainWindowHandle.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "win/user.h"

namespace {

// The ordinal where content goes in for a place in body text: the place
// itself, or, when nothing but tags and style posts follow it in its
// paragraph, the paragraph's end, so that a table goes after the paragraph
// instead of splitting it.
u32 InsertionOrdinal(const Scroll_Iter& at) {
    BlQK* e = at.Element();
    if (!e)
        return at.Ordinal();
    const BlQK* from = at.Offset() == 0 ? e : at.Offset() < e->GetLength() ? nullptr : e->next;
    if (!from || DataQK::ParagraphHasContent(from))
        return at.Ordinal();
    const BlQK* end = from;
    while (end && end->GetTypeCode() != BlQKType::kParagrEnd)
        end = end->next;
    return end ? end->position : at.Ordinal();
}

// A new table as Insert Table makes it: rows x columns empty cells whose
// columns share the wrap width.
BlQKTagTable* NewTable(const TableProps& props, i32 wrapWidth) {
    const i64 room = i64(wrapWidth) - props.GetOuterMarginsWidth() - i64(props.columns + 1) * props.cellGap;
    const i64 width = std::clamp<i64>(room / props.columns, 0, BlQKTagTable::kMaxStoredWidth);
    return new BlQKTagTable(props, i32(width));
}

}  // namespace

bool Scroll::InsertImage(const u8* bytes, u32 length, const char* extension) {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated())
        return false;
    std::unique_ptr<BlQK_Image> picture;
    if (bytes && length > 0 && gc) {
        FileBinRdMem in(bytes, length);
        picture = std::make_unique<BlQK_Image>(in, length, extension, *gc);
    }
    if (!picture || !picture->IsLoaded()) {
        MessageBoxA(mainWindowHandle, "We can not insert this image!", "Pelmaret message", MB_OK);
        return false;
    }
    // The command owns the picture from here on, kept or not.
    return context->ExecuteCommand(new CommandPutImage(picture.release()));
}

bool Scroll::InsertNewTable(const TableProps& props) {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated())
        return false;
    // Cells hold paragraphs, never tables.
    if (!CommandFrame::Require(!caret.InTable(), "SiT0"))
        return false;
    if (props.columns < 1 || props.rows < 1)
        return false;
    const BlQKTagParagr* paragraph = caret.CurrentParagraph();
    if (!paragraph)
        return false;
    const u32 ordinal = InsertionOrdinal(caret);
    // The paragraph end closing the caret's paragraph before the table, the
    // table, and a paragraph of the same style after it.
    auto* fragment = new DataQK;
    fragment->Append(new BlQKTagParagrEnd);
    BlQKTagTable* table = NewTable(props, WrapWidth());
    fragment->Append(table);
    if (!table->BuildEmptyCells(*fragment)) {
        delete fragment;
        return false;
    }
    fragment->Append(new BlQKTagParagr(paragraph->style));
    fragment->first->UpdatePositionsFrom();
    // The view scrolls once, to the caret in the first cell, not first to
    // the table's end where the insertion leaves it.
    HeldViews held(*this);
    HideCaret();
    if (!context->ExecuteCommand(new CommandInsertExtern(fragment, ordinal))) {
        delete fragment;
        ShowCaret();
        return false;
    }
    // The caret goes to the end of the first cell's empty paragraph.
    {
        DocumentLockScope lock;
        HideCaret();
        Scroll_Iter at(caret);
        at.SetToOrdinal(ordinal);
        bool moved = true;
        while (moved && !at.TableIter())
            moved = at.StepForward();
        while (moved && !at.InCell())
            moved = at.StepForward();
        while (moved && at.InCell() && at.Element() && at.Element()->GetTypeCode() != BlQKType::kParagrEnd)
            moved = at.StepForward();
        caret.SetToOrdinal(at.Ordinal());
        caret.DropPendingMoves();
        selection.Reset(caret);
        pendingStyle = 0;
        ShowCaret();
    }
    UpdateStyleIndicator();
    return true;
}

bool Scroll::CombineCells() {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context)
        return false;
    const IScrSel* current = selection.selection.Current();
    if (!CommandFrame::Require(selection.IsActive() && current && current->Kind() == IScrSel::kCellBlock, "ScH0"))
        return false;
    return context->ExecuteCommand(new CommandCombineSubtable(selection));
}

bool Scroll::SplitCell() {
    StopTransport();
    ICommandContext* context = globalController;
    if (!context)
        return false;
    if (!CommandFrame::Require(caret.IsSeated() && caret.InCell(), "SsC0"))
        return false;
    return context->ExecuteCommand(new CommandSplitCell(caret.Ordinal()));
}

bool Scroll::DropCellBlockAsTable() {
    ICommandContext* context = globalController;
    const IScrSel* current = selection.selection.Current();
    if (!context || !current)
        return false;
    const Scroll_Iter& drop = selection.dropPoint;
    if (!CommandFrame::Require(current->Begin().InCell() || current->Begin().TableIter(), "CCIr0") ||
        !CommandFrame::Require(current->End().TableIter() != nullptr, "CCIr1") ||
        !CommandFrame::Require(drop.IsSeated() && !drop.InTable(), "CCSTTLr1"))
        return false;
    CellBlockRange block;
    if (!SelectedCellBlock(*this, &block))
        return false;
    const ScreenCell* first = block.line->At(block.firstColumn, block.firstRow);
    if (!first || !first->Master()->cell)
        return false;
    const u32 ordinal = InsertionOrdinal(drop);
    auto* fragment = new DataQK;
    block.line->Table()->CopyCellBlock(*fragment, first->Master()->cell, block.Columns(), block.Rows());
    fragment->first->UpdatePositionsFrom();
    HideCaret();
    const bool kept = context->ExecuteCommand(new CommandInsertExtern(fragment, ordinal));
    if (!kept) {
        delete fragment;
        ShowCaret();
    }
    return kept;
}
