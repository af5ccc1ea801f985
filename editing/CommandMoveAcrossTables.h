// Moving a selection that carries table rows to a place in body text: from
// row r of a table into the body text after it, from body text into row s
// of the table that follows, and from row r of one table into row s of a
// later one. The rows that travel are first split off into a table of
// their own, so that the run is made of whole elements; paragraph tags are
// added at the seams so that every paragraph stays closed and every table
// stands between paragraphs. Undo takes the added tags out, moves the run
// back and merges the split tables again.
#pragma once

#include <utility>

#include "editing/DragDropCommand.h"
#include "editing/PlaceSplits.h"
#include "win/types.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableRow;
class CommandFrame;
class Scroll_Iter;
class SpanWindow;

// The steps the three moves share.
class CommandMoveAcrossTables : public DragDropCommand {
public:
    using DragDropCommand::DragDropCommand;

protected:
    // Do's first checks: the run's table structure was found and the drop
    // lies outside the run (reported as structureCode), and the drop point
    // has a place in body text (dropCode), read into drop.
    bool FindDrop(const Scroll_Iter& d, bool structureFound, const char* structureCode, const char* dropCode,
                  ChainPlace* drop) const;
    // What the two moves between a table and body text find first: the
    // table and the row the run is cut at, from the run's end in the table
    // (tableSide), the drop place, and the run's end in body text (textSide,
    // at textOrdinal), which must stand inside a paragraph (with needsParagraph,
    // one the view knows). codes: the structure and the drop as for
    // FindDrop, the text side in body text, inside its paragraph.
    struct TableAndText {
        BlQKTagTable* table = nullptr;
        BlQKTagTableRow* row = nullptr;
        ChainPlace drop;
        ChainPlace text;
    };
    bool FindTableAndText(const Scroll_Iter& tableSide, const Scroll_Iter& textSide, u32 textOrdinal,
                          const Scroll_Iter& d, bool needsParagraph, const char* const codes[4],
                          TableAndText* out) const;
    // Notes the span to lay out again, then splits the words at the places,
    // the drop place first; false when a place has no element.
    bool SplitForMove(const CommandFrame& f, SpanWindow& w, ChainPlace* places[], int count) const;
    // With the chain renumbered after the move: where the dropped run now
    // begins (the end of what stands before it) and ends.
    void NoteDropPlace(const BlQK* beforeDrop, const BlQK* dropElement);
    // Undo's first reading: the places where the dropped run begins and
    // ends.
    std::pair<ChainPlace, ChainPlace> DropPlaces(const CommandFrame& f) const;
    // Do's last steps: the span laid out again, the caret after the run.
    bool Land(CommandFrame& f, SpanWindow& w) const;
    // Undo's last steps: the span laid out again, the caret at caret, the
    // stamp checked.
    void Restored(CommandFrame& f, SpanWindow& w, u32 caret, const char* stampCode) const;

    u32 dropStart_ = 0;
    u32 dropEnd_ = 0;
};

class CommandMoveCompoundTableTopInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 runEnd_ = 0;
    u32 cutEnd_ = 0;
};

class CommandMoveCompoundTopTableInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 cutStart_ = 0;
    u32 runStart_ = 0;
};

class CommandMoveCompoundTableOtherTableInterv : public CommandMoveAcrossTables {
public:
    using CommandMoveAcrossTables::CommandMoveAcrossTables;
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 tableEnd_ = 0;
};
