// Moving a selection that carries table rows to a place in body text: from
// row r of a table into the body text after it, from body text into row s
// of the table that follows, and from row r of one table into row s of a
// later one. The rows that travel are first split off into a table of
// their own, so that the run is made of whole elements; paragraph tags are
// added at the seams so that every paragraph stays closed and every table
// stands between paragraphs. Undo takes the added tags out, moves the run
// back and merges the split tables again.
#pragma once

#include "document/CharStyle.h"
#include "editing/DragDropCommand.h"
#include "editing/PlaceSplits.h"
#include "win/types.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableRow;
class CommandFrame;
class Scroll_Iter;
class SpanWindow;
class StyleParagr;

// The steps the three moves share. Do takes the stamp, moves the run
// (Move) and lays the span out again with the caret after the run; Undo
// finds where the dropped run stands, moves it back (MoveBack) and lays the
// span out again with the caret where MoveBack says. A move or a move back
// that returns false is refused; it changes nothing before it does.
class CommandMoveAcrossTables : public DragDropCommand {
public:
    using DragDropCommand::DragDropCommand;

    bool Do(ICommandContext* context) final;
    void Undo(ICommandContext* context) final;

protected:
    virtual bool Move(CommandFrame& f, SpanWindow& w) = 0;
    // start, dropEnd: where the dropped run begins and ends.
    virtual bool MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start, ChainPlace& dropEnd, u32* caret) = 0;
    // The code Undo's stamp check reports.
    virtual const char* StampCode() const = 0;

    // Do's first checks: the run's table structure was found and the drop
    // lies outside the run (reported as structureCode), and the drop point
    // has a place in body text (dropCode), read into drop.
    bool FindDrop(const Scroll_Iter& d, bool structureFound, const char* structureCode, const char* dropCode,
                  ChainPlace* drop) const;
    // What the two moves between a table and body text find first: the
    // table and the row the run is cut at, from the run's end in the table,
    // the drop place, and the run's end in body text (its end with
    // textAtEnd, else its begin), which must stand inside a paragraph (at
    // the end, one the view knows); the places are noted in w and split.
    struct TableAndText {
        BlQKTagTable* table = nullptr;
        BlQKTagTableRow* row = nullptr;
        ChainPlace drop;
        ChainPlace text;
        // What stands before the drop element once the places are split.
        BlQK* beforeDrop = nullptr;
        // The character styles at the text end and at the drop, and (with
        // textAtEnd) the text end's paragraph style.
        CharStyle textStyle;
        CharStyle dropStyle;
        const StyleParagr* paragraphStyle = nullptr;
    };
    bool FindTableAndText(CommandFrame& f, SpanWindow& w, bool textAtEnd, TableAndText* out) const;
    // Notes the span to lay out again, then splits the words at the places,
    // the drop place first; false when a place has no element.
    bool SplitForMove(const CommandFrame& f, SpanWindow& w, ChainPlace* places[], int count) const;
    // With the chain renumbered after the move: where the dropped run now
    // begins (the end of what stands before it) and ends.
    void NoteDropPlace(const BlQK* beforeDrop, const BlQK* dropElement);

    u32 dropStart_ = 0;
    u32 dropEnd_ = 0;
};

class CommandMoveCompoundTableTopInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;

private:
    bool Move(CommandFrame& f, SpanWindow& w) override;
    bool MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start, ChainPlace& dropEnd, u32* caret) override;
    const char* StampCode() const override { return "gSCI_28"; }

    u32 runEnd_ = 0;
    u32 cutEnd_ = 0;
};

class CommandMoveCompoundTopTableInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;

private:
    bool Move(CommandFrame& f, SpanWindow& w) override;
    bool MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start, ChainPlace& dropEnd, u32* caret) override;
    const char* StampCode() const override { return "gSCI_29"; }

    u32 cutStart_ = 0;
    u32 runStart_ = 0;
};

class CommandMoveCompoundTableOtherTableInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;

private:
    bool Move(CommandFrame& f, SpanWindow& w) override;
    bool MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start, ChainPlace& dropEnd, u32* caret) override;
    const char* StampCode() const override { return "gSCI_27"; }

    u32 tableEnd_ = 0;
};
