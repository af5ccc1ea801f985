// Columns and rows inserted around the cell holding the caret (Insert
// Column Left or Right, Insert Row Above or Below): `left` columns before
// the cell's first column, `right` after its last, `above` rows before its
// first row, `below` after its last. New cells hold one empty paragraph in
// the style of a neighbouring cell's first paragraph; a combined cell that
// an insertion falls inside grows over it. The caret stays in its cell.
// A table would outgrow 32 767 columns or rows: refused.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CommandTableInsertColRow : public ICommand {
public:
    CommandTableInsertColRow(u32 caretOrdinal, u16 left, u16 right, u16 above, u16 below)
        : left_(left), right_(right), above_(above), below_(below), caret_(caretOrdinal) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    u32 CaretOrdinal() const { return caret_; }

private:
    // Inserts (Do) or removes (Undo) around the caret's cell; the caret
    // follows the element it stands at.
    bool Change(ICommandContext* context, bool insert);

    u32 stamp_ = 0;
    u16 left_;
    u16 right_;
    u16 above_;
    u16 below_;
    u32 caret_;
};
