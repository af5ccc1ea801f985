// The steps every command's Do and Undo share, so that each command only
// writes its own change:
//
//   Do:   stamp = CommandFrame::Stamp(context);        // the first act
//         CommandFrame f(context);                     // caret hidden, selection dropped
//         Scroll_Iter at = f.At(ordinal);
//         if (!f.Require(check, "code")) return f.Refuse();   // only before any change
//         RelayoutWindow w; w.Note(at, ...);
//         ... change the chain ...
//         f.Renumber();                                // after the chain's last change
//         w.Relayout(f.model, ordinalInTheCell);
//         f.PlaceCaret(caretOrdinal);
//         return true;
//   Undo: the same frame, the change reversed, then f.CheckStamp(stamp, "gSCI_NN") last.
//
// A check that guards what Do or Undo is about to use reports and refuses
// before anything changed (Undo then leaves the document as it is); once a
// change has begun, checks only report.
#pragma once

#include "view/Scroll_Iter.h"
#include "win/types.h"

class DataQK;
class ICommandContext;
class Scroll;

class CommandFrame {
public:
    // How the caret is placed after the change.
    enum class Caret {
        // The caret iterator set on the ordinal; the tool bar keeps its style.
        kDirect,
        // Scroll::SetCaretToOrdinal: the tool bar shows the style there.
        kShowStyle,
        // Scroll::SetCaretToOrdinalNormalized.
        kNormalizedShowStyle,
    };

    // The context's document and view model; hides the caret and drops the
    // selection (Cut and Copy go off).
    explicit CommandFrame(ICommandContext* context);

    // The document size stamp: Do's first act.
    static u32 Stamp(ICommandContext* context);
    // Undo's last act: reports `code` ("gSCI_" and the class's number) when
    // the document size differs from the stamp. Only reports.
    void CheckStamp(u32 stamp, const char* code) const;

    // Makes every position exact again after the chain's last change: the
    // document renumbers what the command changed (ChainPositions).
    void Renumber();

    // A copy of the caret's iterator placed on the ordinal.
    Scroll_Iter At(u32 ordinal) const;
    // Reports `code` when ok is false; answers ok.
    static bool Require(bool ok, const char* code);
    // A position on a table line must lie inside a cell.
    static bool RequireInCellIfInTable(const Scroll_Iter& at, const char* code);
    // A position where text may be inserted: inside a paragraph, so not on
    // a paragraph tag, a table tag or a frame tag.
    static bool RequireInsideParagraph(const Scroll_Iter& at, const char* code);
    // Refusing before any change: the caret is shown again. Answers false,
    // for Do to return.
    bool Refuse();

    // After the change: the caret and the selection tracker re-seated at
    // the document start, the caret placed on the ordinal and shown, the
    // selection reset there, the status bar updated.
    void PlaceCaret(u32 ordinal, Caret how = Caret::kDirect);

    // The element at a position, with the place after an element read as
    // the start of the next one.
    static BlQK* ElementAt(const Scroll_Iter& at, u32* offset);

    ICommandContext* context;
    DataQK* document;
    Scroll* model;
};
