// A small command written on the command frame, for the frame's own tests
// and the harness's self-test: it puts a space at an ordinal (splitting a
// word there) and its Undo takes it out and joins the halves again. Faults
// can be switched on, each one a mistake the frame's checks or the harness
// must catch.
#pragma once

#include "document/BlQKSpace.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommand.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

struct SpaceFaults {
    // Undo leaves the halves of a split word apart.
    bool noJoin = false;
    // Do changes the chain but leaves the old lines.
    bool noRelayout = false;
    // Do changes the chain, then refuses.
    bool refuseAfterChange = false;
    // Do leaves a split word's halves touching (no space between).
    bool splitOnly = false;
};

class TestSpaceCommand : public ICommand {
public:
    explicit TestSpaceCommand(u32 ordinal, SpaceFaults faults = SpaceFaults()) : ordinal(ordinal), faults(faults) {}

    bool Do(ICommandContext* context) override {
        stamp = CommandFrame::Stamp(context);
        CommandFrame f(context);
        Scroll_Iter at = f.At(ordinal);
        if (!f.RequireInCellIfInTable(at, "TSCd0") || !f.RequireInsideParagraph(at, "TSCd1"))
            return f.Refuse();
        RelayoutWindow w;
        w.NoteInsertion(at, true, true);
        if (at.InsideElement())
            at.SplitElementAtPosition();
        u32 k = 0;
        BlQK* e = CommandFrame::ElementAt(at, &k);
        if (!faults.splitOnly)
            f.document->InsertBefore(new BlQKTagSpace, e);
        if (faults.refuseAfterChange) {
            e->prev->UpdatePositionsFrom();
            return false;
        }
        f.Renumber();
        if (!faults.noRelayout)
            w.Relayout(f.model, ordinal);
        f.PlaceCaret(ordinal + 1);
        return true;
    }

    void Undo(ICommandContext* context) override {
        CommandFrame f(context);
        Scroll_Iter at = f.At(ordinal);
        u32 k = 0;
        BlQK* space = CommandFrame::ElementAt(at, &k);
        if (!f.Require(space && space->GetTypeCode() == BlQKType::kSpace && k == 0, "TSCu0")) {
            f.Refuse();
            return;
        }
        RelayoutWindow w;
        // The halves joined may no longer fit where the first one stood.
        w.Note(at, ordinal == 0 ? 0 : ordinal - 1);
        BlQK* before = space->prev;
        f.document->UnlinkAndDelete(space);
        if (!faults.noJoin)
            f.document->JoinWithNext(before);
        f.Renumber();
        w.Relayout(f.model, ordinal);
        f.PlaceCaret(ordinal);
        f.CheckStamp(stamp, "gSCI_99");
    }

    u32 stamp = 0;
    u32 ordinal;
    SpaceFaults faults;
};
