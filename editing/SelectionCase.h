// Which command class an operation on the selection builds, from the
// selection's kind and where its ends lie, in the order every such
// operation (deletion, character style, paragraph style, ...) follows.
// "In a table" means walking a table line (the table iterator in use).
#pragma once

class Scroll;

enum class SelectionCase {
    // A compound selection with both ends in one table: inconsistent, no
    // command is built ("SsED0" reported).
    kNone,
    // A rectangular block of cells (kind 1): the SubtableData class.
    kSubtableData,
    // Kind 2 from a cell of one table to a cell of another.
    kCompoundTableOtherTable,
    // Kind 2 from a cell into body text.
    kCompoundTableTop,
    // Kind 2 from body text into a cell.
    kCompoundTopTable,
    // Kind 2 in body text, or kind 0 in body text.
    kCompoundTopTopOrSimple,
    // Kind 0 in one cell.
    kSimpleInACell,
};

// The case of the view model's current selection; a kind other than 0, 1
// and 2 is reported ("SsED1") and taken as 0.
SelectionCase ChooseSelectionCase(const Scroll& model);
