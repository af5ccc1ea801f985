// The on-screen model of the one open document: its screen lines broken to
// the wrap width, the size of the laid-out content, the caret position and
// the scratch position of the mouse. It paints only through the registered
// views and never draws into a window of its own.
#pragma once

#include "foundation/ElWithSizes.h"
#include "view/CaretA.h"
#include "view/FindState.h"
#include "view/LineSums.h"
#include "view/MouseCaptForVertTBord.h"
#include "view/ScrLineList.h"
#include "view/Scroll_Iter.h"
#include "view/SelectionTracker.h"
#include "audio/SoundFlowInterfaces.h"

#include <memory>
#include <vector>

class BlQK;
class ChangeParagrAgent;
class CharStyle;
class DataQK;
class GrCont;
class IDataObject;
class Mouse;
class PlayFeeder;
class IScrollView;
class IViewModelHost;
class RecordingInsertState;
class TableProps;
class ViewList;
class StyleChangeAgent;
struct WinMsg;

class Scroll : public ElWithH2W, public IFeederPlayShow, public ISoundFlowRec {
public:
    Scroll(DataQK* document, i32 endKind, GrCont* gc, ViewList* views);
    ~Scroll() override;
    Scroll(const Scroll&) = delete;
    Scroll& operator=(const Scroll&) = delete;

    // Re-wraps the document to a new width, keeping the caret's ordinal.
    virtual void SetWrapWidth(i32 w);
    // Stores the content width and brings every view's horizontal bar up to
    // date.
    virtual void SetContentWidth(i32 w);
    void SetHeight(i32 h) override;
    void SetWidth(i32 w) override { SetWrapWidth(w); }
    void SetSecondWidth(i32 w) override { SetContentWidth(w); }

    void SetHost(IViewModelHost* h) { host = h; }

    // Views.
    void AddView(IScrollView* view);
    void RemoveView(IScrollView* view);
    void SetWrapWidthFromView();
    // The zoom chosen on the tool bar changed.
    void OnDisplaySizeChanged();

    // Layout.
    void RelayoutAll();
    // ---- layout in pieces (ScrollLayoutPieces.cpp). With a host that lays
    // out in pieces and one view, a full relayout and a re-wrap lay out and
    // paint what the view shows first and leave the rest pending: the lines
    // then cover only part of the document. ContinueLayout makes more of
    // them in a piece of about budgetMs (0: all); whatever needs the whole
    // layout (input, commands, playback, finding) finishes it first.
    bool LayoutPending() const { return pending_ != nullptr; }
    // Whether more remains after the piece.
    bool ContinueLayout(u32 budgetMs);
    // The document's arriving content read and every line laid out.
    void FinishLayout();
    // Documents of at least this stored size are laid out in pieces (and
    // any whose content still arrives).
    u32 piecesFromSize = 512 * 1024;
    // At most this many lines a piece besides the budget (0: no limit).
    u32 linesPerPiece = 0;
    // The ordinals [*first, *end) of the lines the first view shows; false
    // without a view or lines.
    bool OrdinalsInView(u32* first, u32* end) const;
    // Whether a sound block the first view shows waits for its envelope's
    // points (see EnvelopeDecoder).
    bool SoundPointsPendingInView() const;
    // Repaints the first view when it shows any of the ordinals
    // [first, last].
    void RepaintOrdinalsInView(u32 first, u32 last);
    i32 RelayoutRange(ElemPos* pos, POINT* point, IScrLine* kept, const POINT* keptOrigin, const CharStyle* style);
    void RelayoutReplacingLines(ElemPos pos, IScrLine* first, POINT origin, IScrLine* kept, POINT keptOrigin);
    // Positions of the model on a deleted line are unseated and set again
    // by ordinal by whoever relays out.
    void UnlinkLine(IScrLine* line);
    void RecomputeExtent();
    void RecomputeExtent2() { RecomputeExtent(); }
    void InvalidateInViews(const Rectl& r);

    // Painting; (x0, y0) is the window point of the document's origin, the
    // clip is in window coordinates.
    void PaintRect(i32 x0, i32 y0, const Rectl& clip);
    void RepaintFromIterator(const Scroll_Iter& at, const Rectl& r);
    void RepaintElementsAt(const Scroll_Iter& from, const Scroll_Iter& to);
    void RepaintElements(const Scroll_Iter& from, BlQK* endElement, u32 endOffset);
    void DrawCaret();

    // The mouse in the document, at document points (ScrollMouse.cpp). A
    // press also says its x in the coordinates of the main mouse
    // distributor's messages, where a border drag that it starts counts
    // from; without it they are taken to be the document's.
    void MouseDown(i32 x, i32 y, i32 windowX);
    void MouseDown(i32 x, i32 y) { MouseDown(x, y, x); }
    void MouseMove(i32 x, i32 y);
    void MouseUp(i32 x, i32 y);
    void OnDoubleClick();
    void OnRButtonDown(i32 x, i32 y);
    void ShowEditMenu(const WinMsg& msg);
    bool DropData(i32 x, i32 y, IDataObject* data);
    // The word a double click at the caret selects: the word at the caret,
    // or the first content element after a tag or style post when that is
    // a word; its first and end ordinals.
    bool WordToSelectAtCaret(u32* from, u32* to) const;
    bool SelectionExists() const;
    // The hit position lies in a table, on a vertical border at x, and no
    // selection exists.
    bool OnTableVertBorder(i32 x);

    // Playback from the caret (ScrollPlayFeed.cpp): start and stop on the
    // GUI thread, fills and advances on the player thread between them.
    bool StartPlayFeed();
    // Whether there is sound to play from the caret on, asked before any
    // device is: the laid-out document's chain after the caret holds a
    // sound block.
    bool SoundToPlay() const;
    bool FillPlayBuffer(const WaveFormatRecord** format, u32* count, i16* out, u32 max);
    void AdvanceShownPosition(u32 n);
    void StopPlayFeed();
    bool Start() override { return StartPlayFeed(); }
    bool Fill(const WaveFormatRecord** format, u32* count, i16* out, u32 max) override {
        return FillPlayBuffer(format, count, out, max);
    }
    void Advance(u32 n) override { AdvanceShownPosition(n); }
    void Stop() override { StopPlayFeed(); }
    // The live display of a recording (ScrollRecording.cpp): begin and end
    // on the GUI thread, the chunks on the recorder thread between them.
    void BeginRecordingInsert();
    void AppendRecordedBlock(const i16* samples, u32 count);
    void EndRecordingInsert();
    void Begin() override { BeginRecordingInsert(); }
    void Chunk(const i16* samples, u32 count) override { AppendRecordedBlock(samples, count); }
    void End() override { EndRecordingInsert(); }
    // The feeder, made with the first playback; it goes before the caret.
    PlayFeeder* Feeder();

    // Queries.
    void ScrollCaretIntoView();
    void UpdateStyleIndicator();
    // The tool bar's style display: from the caret, or, with an active
    // selection, from the first content element at or after its begin.
    void ShowStyleOfCaretOrSelection();
    void GetParagraphStyleAtCaret(StyleParagr& out);
    // The sum of every screen line's signature, walked line by line.
    u32 LayoutSignature() const;
    // The same sum as kept while the lines and positions change: what the
    // document size stamp of every command takes.
    u32 KeptLayoutSignature() const { return lineSums_.Signature(); }
    // Moves a cursor on one of the lines forward over the groups of lines
    // that end at or before the ordinal (see LineSums).
    void SkipLinesTowards(u32 ordinal, LineCursor& cursor) const { lineSums_.SkipTowards(ordinal, cursor); }
    // What is wrong with the groups of lines that keep the sums, or "".
    std::string CheckLineSums() const { return lineSums_.Check(lines); }
    // Showing draws the caret bar; hiding repaints what it covered.
    void ShowCaret();
    void HideCaret();
    // The caret bar in document coordinates.
    Rectl CaretRect() const;
    // The dragged vertical table border is let go dx pixels from where the
    // drag started; the host runs the command.
    void MoveTableVertBorder(i32 dx);
    void ActivateCaret();
    void DeactivateCaret();

    // ---- the selection and the find engine
    // Cancels the selection at the caret: Cut and Copy off, the highlight
    // removed.
    void ClearSelection();
    // Moves the caret to a and selects [a, b), style posts at both edges
    // taken.
    void SelectOrdinalRange(u32 a, u32 b);
    // The pointer of every view: arrow, I-beam, west-east sizing.
    void SetViewsPointer0();
    void SetViewsPointer1();
    void SetViewsPointer2();
    void StartDragSelection();
    bool SelectionIsCellBlock() const;
    // Finds and selects the next hit and scrolls it into view; false (the
    // selection cleared, the caret where the search began) when there is
    // none.
    bool FindNext(bool forward, bool caseSensitive);
    void TakeSelectionAsFindText();
    // Replaces the selection by replacement through the host.
    bool ReplaceSelection(const StringW& replacement);

    // ---- the clipboard (defined in editing/)
    // Selects the whole document; an empty document keeps no selection and
    // shows its caret.
    void SelectAll();
    // Puts the active selection on the clipboard as it is now; false (the
    // clipboard unchanged) without a selection or when it could not be
    // rendered or offered.
    bool CopySelectionToClipboard();
    // Copies the active selection, then deletes it as one undoable command;
    // nothing is deleted when the copy fails. Stops the transport first.
    bool CutSelection();
    // Inserts the clipboard's content at the caret as one undoable command;
    // whether one was kept. Stops the transport first.
    bool PasteFromClipboard();
    // Reads the data object's content (the own format, else UTF-16 text,
    // else ANSI text) and inserts it at the caret as one command; whether
    // one was kept. A whole table goes into the cells when the caret is in
    // a table, where any other content holding cells is refused. When
    // nothing is inserted the caret shows again (callers hide it).
    bool InsertDataObject(IDataObject* data);

    // ---- the caret after an edit (defined with the editing commands)
    // Seats the caret iterator on the first line at the document start,
    // resets the selection tracker there and re-seats the hit position
    // like the caret.
    void ReseatCaretAtStart();
    // The caret goes to the ordinal (under documentLock, the caret mover's
    // pending samples dropped); the tool bar then shows the style at the
    // caret, or at the selection's first content element.
    void SetCaretToOrdinal(u32 ordinal);
    // The same with the position normalised for the caret first.
    void SetCaretToOrdinalNormalized(u32 ordinal);

    // ---- typing (defined with the editing commands)
    // A typed byte of the ANSI code page becomes one UTF-16 unit inserted
    // at the caret as one command, in the tool bar's style when the
    // pending-style flag is set (the flag is cleared). Stops the transport
    // first.
    void TypeCharacter(u8 character);
    // A character the ANSI code page lacks, typed as itself (a code point:
    // one UTF-16 unit, or a surrogate pair beyond the basic plane, inserted
    // as one command), as TypeCharacter inserts its unit.
    void TypeUnit(u32 character);

    // ---- editing entry points (defined with the editing commands): each
    // reads the caret and the selection, builds one command and runs it
    // through the controller (globalController), which keeps it when its
    // Do succeeds. Those answering a user action stop playback or
    // recording first. Each answers whether a command was kept.
    // Enter: a paragraph break at the caret.
    bool InsertParagraphBreak();
    // A picture from a file's bytes; one that does not load is reported
    // in a message box and adds nothing.
    bool InsertImage(const u8* bytes, u32 length, const char* extension);
    // A new table at the caret, after the caret's paragraph when nothing
    // follows the caret in it; the caret goes into its first cell. Nothing
    // in a table.
    bool InsertNewTable(const TableProps& props);
    // Combine the selected block of cells; split the caret's combined cell.
    bool CombineCells();
    bool SplitCell();
    // Backspace and Delete: the selection when there is one, else what
    // stands before / after the caret; the style display follows.
    bool DeleteBackward();
    bool DeleteForward();
    // The selection, by the command its kind and ends choose.
    bool DeleteSelection();
    // The columns or rows of the selected block of cells, or of the caret's
    // cell; all of them delete the whole table.
    bool DeleteTableColumns();
    bool DeleteTableRows();
    // The caret's table with the paragraph end before it and the paragraph
    // tag after it, joining the paragraphs around it.
    bool DeleteTableAtCaret();
    // A copy of the selected block of cells as a new table at the drop
    // point.
    bool DropCellBlockAsTable();
    // The dragged selection dropped again in this document at the tracker's
    // drop point outside it: moved there, or copied, as one command chosen
    // by the selection's kind and where its ends and the drop point lie.
    // Nothing happens where no drop is allowed; whether the document
    // changed.
    bool DropMoveSelection();
    bool DropCopySelection();

    // ---- runs of screen lines (for the moves that carry lines along)
    // Takes first..last out of the line list; the run keeps its inner links,
    // its outer ones are cleared.
    void UnlinkLineRun(IScrLine* first, IScrLine* last);
    // Links a detached run before `before` (null: at the end), after
    // `after` (null: at the start).
    void LinkLineRunBefore(IScrLine* before, IScrLine* first, IScrLine* last);
    void LinkLineRunAfter(IScrLine* after, IScrLine* first, IScrLine* last);
    void MoveLineRunBefore(IScrLine* before, IScrLine* first, IScrLine* last);
    void MoveLineRunAfter(IScrLine* after, IScrLine* first, IScrLine* last);
    // The heights of first through last (to the list's end when last is
    // never met).
    i32 SumLineHeights(const IScrLine* first, const IScrLine* last) const;
    // Whether every line ends where the next one starts; an empty list or
    // the first pair that does not meet is reported ("ScSL").
    bool CheckLineList() const;

    // ---- the caret keys (defined with the editing commands): the caret
    // moves under documentLock; with Shift held the selection extends to
    // it, without it any selection is cancelled.
    // Left and Right by n positions (negative: left), stopping at the ends.
    void MoveCaretBy(i32 n);
    // Up and Down by n lines, to the start of the line reached.
    void MoveCaretVertically(i32 n);
    // Home and End of the caret's line.
    void MoveCaretToLineStart();
    void MoveCaretToLineEnd();
    // The first and the last place of the document.
    void MoveCaretToDocumentStart();
    void MoveCaretToDocumentEnd();
    // ---- formatting (defined with the editing commands)
    // Each stops the transport first. With a selection, the selection is
    // widened over neighbouring style posts and the attribute changed over
    // it as one command; without one, nothing changes: the pending-style
    // flag is set when the caret's style lacks the value, and the next
    // typed character takes the tool bar's style. The family, height and
    // colours are the tool bar's (IToolBarValues).
    void SetFontFamily();
    void SetFontHeight();
    void SetTextColour();
    void SetTextBackgroundColour();
    void SetBoldOn();
    void SetBoldOff();
    void SetItalicOn();
    void SetItalicOff();
    void SetUnderlineOn();
    void SetUnderlineOff();
    // The tool bar's wave zooms: over the selection (not widened) the one
    // zoom, else both as style posts at the caret.
    void SetSoundZoomHoriz();
    void SetSoundZoomVert();
    // Builds and runs the character style command that fits the selection
    // (the agent is the command's from here on, or deleted).
    void MakeChangeStyleCommand(StyleChangeAgent* agent);
    // Runs the paragraph command that fits the selection, or changes the
    // caret's paragraph without one (the agent passes on as above).
    void ApplyParagraphChange(ChangeParagrAgent* agent);
    // The tool bar's alignment group was pressed: its choice goes to the
    // selected paragraphs (the caret's, unless it has it already).
    void SetParagraphAlignment();
    // New properties for the table at the caret; true without a command
    // when they are its own, else whether the command was kept.
    bool ChangeTable(const TableProps& props);
    // Selects [a, b) after a formatting command: the caret at a, the
    // selection widened over neighbouring style posts.
    void ReselectRange(u32 a, u32 b);

    i32 WrapWidth() const { return width; }
    i32 ContentWidthOfLines() const { return secondWidth; }
    IScrLine* FirstLine() const { return lines.first; }
    IScrLine* LastLine() const { return lines.last; }
    GrCont* Context() const { return gc; }
    DataQK* Document() const { return document; }
    BlQK* EndElement() const { return endElement; }
    bool LaidOut() const { return laidOut != 0; }
    i32 DisplayZoom() const { return displayZoom; }

    ScrLineList lines;
    DataQK* document;
    i32 endKind;
    BlQK* endElement = nullptr;
    GrCont* gc;
    Scroll_Iter hitPosition;
    CaretA caret;
    FindState findState;
    ViewList* views;
    SelectionTracker selection{this};
    u8 laidOut = 0;
    u8 buttonDown = 0;
    u8 pendingStyle = 0;
    MouseCaptForVertTBord borderDrag{this};
    std::unique_ptr<PlayFeeder> feeder;
    u8 hasLastMousePoint = 0;
    // While set, neither a hit nor the caret after a command is scrolled
    // into view: a run of many steps (Replace All) shows its end once.
    u8 viewsHeld = 0;
    POINT lastMousePoint{0, 0};
    i32 displayZoom = 32;
    u8 doubleClick = 0;
    RecordingInsertState* recording = nullptr;
    IViewModelHost* host = nullptr;
    // The main window's mouse distributor, for drags that take its
    // receptor; set by the first view.
    Mouse* mainMouse = nullptr;

private:
    // Where a view reads: the start ordinal of the line at the top of its
    // pane, how far into that line the pane begins, and whether the whole
    // caret bar was in sight.
    struct ReadingPlace {
        u32 ordinal = 0;
        i32 intoLine = 0;
        bool caretInView = false;
    };
    // One place for each view, in the view list's order; read before a
    // re-wrap and given back after it, so that each view goes on showing
    // the same text.
    std::vector<ReadingPlace> SaveReadingPlaces() const;
    void RestoreReadingPlaces(const std::vector<ReadingPlace>& places);
    // Makes one entry at *pos, links it after `after` (null: at the front)
    // in `into` (null: the lines) and moves the point below it. A partial
    // relayout paints it at *point at once.
    IScrLine* MakeEntry(ElemPos* pos, POINT* point, CharStyle* style, IScrLine* after, bool partial,
                        ScrLineList* into = nullptr);
    // A table tag makes one entry for the whole table, up to its end tag.
    IScrLine* MakeTableEntry(ElemPos* pos, POINT* point, CharStyle* style, IScrLine* after, bool partial,
                             ScrLineList* into);
    // The layout walks from *pos while it neither meets the stop position nor
    // the end kind nor runs off the chain, nor reaches the paragraph where
    // the document's content is still arriving.
    bool MoreToLayOut(const ElemPos& pos, const IScrLine* stop) const;
    // Whether lines remain to be made from *pos once the content has
    // arrived.
    bool MoreToLayOutLater(const ElemPos& pos) const;

    // ---- the steps of a full relayout (ScrollRelayout.cpp)
    // RelayoutAll, in pieces or whole.
    void RelayoutWhole(bool pieces);
    // Deletes the lines and finds where the layout starts; false when the
    // document has no start.
    bool BeginWholeLayout(ElemPos* pos, CharStyle* running);
    // Makes entries at the end of `into` (null: the lines) until the end
    // kind, or until the point reaches untilY when that is above 0; whether
    // it stopped for untilY.
    bool LayOutWhole(ElemPos* pos, POINT* point, CharStyle* running, ScrLineList* into, i32 untilY);
    // The height set, the lines painted.
    void EndWholeLayout(i32 bottom);
    void ShowLaidOutPart(i32 bottom);
    // The caret at the document start, the selection reset there.
    void FinishWholeLayoutStart();

    // ---- layout in pieces
    struct PendingLayout;
    bool LaysOutInPieces() const;
    void StartPendingTail(const ElemPos& pos, const CharStyle& running, i32 bottom);
    void CompletePendingLayout();
    // A re-wrap that begins at the first view's reading place.
    void RewrapInPieces(u32 caretOrdinal, bool hadSelection, u32 selBegin, u32 selEnd,
                        const std::vector<ReadingPlace>& places);
    // The caret, the selection and the reading places given back after a
    // re-wrap.
    void RestoreAfterRewrap(u32 caretOrdinal, bool hadSelection, u32 selBegin, u32 selEnd,
                            const std::vector<ReadingPlace>& places);
    i32 StopTransport();
    // The model's own positions on lines about to be deleted (from `first`
    // up to, not including, `end`; null: to the list's end) are unseated.
    void UnseatPositionsOn(IScrLine* first, IScrLine* end);
    // A selection's ends kept as ordinals across a full relayout.
    bool SaveSelectionForRelayout(u32* begin, u32* end);
    void RestoreSelectionAfterRelayout(u32 begin, u32 end);

    BlQKTagParagr* currentParagraph_ = nullptr;
    // Sums over the lines, kept as they change: the layout signature, the
    // extent, long steps towards an ordinal.
    mutable LineSums lineSums_;
    std::unique_ptr<PendingLayout> pending_;
};
