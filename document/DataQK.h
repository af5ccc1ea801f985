// One document's content, or a fragment: the chain of elements it owns, the
// account of their stored size in bytes and their exact play time. The chain
// operations keep links, size and duration exact; they renumber positions
// only where said (Append, MoveRunTo, SplitElement, a move into an empty
// content) and the caller renumbers the rest once with
// BlQK::UpdatePositionsFrom.
#pragma once

#include <memory>

#include "document/ElemPos.h"
#include "document/Rat.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class StringW;

class BlQK;
class BlQKTagStylePostA;
class ChainPositions;
class BlQK_WordW;
class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableRow;
class CharStyle;
class IRdStream;
class IWrStream;
struct PayloadSizeCounters;

class ISizeAccount {
public:
    virtual void AccountSize(i32 delta) = 0;

protected:
    ~ISizeAccount() = default;
};

// What the body reader keeps between the elements it hands out.
struct ElementReadState {
    BlQK* openFrame = nullptr;
    BlQKTagTable* openTable = nullptr;
    BlQK* openRow = nullptr;
    i16 rowCounter = 0;
    i16 columnCounter = 0;
    BlQKTagTableCell* openCell = nullptr;
    // A paragraph tag read whose end tag has not come yet.
    bool openParagr = false;
    // Reading a fragment (a clipboard or drag block), not a document: it may
    // begin inside a paragraph (content and one paragraph end before any
    // other tag) and end inside one, which then stays open; a paragraph
    // inside a cell is closed all the same.
    bool fragment = false;
    // A paragraph tag, a paragraph end or a table tag has been read.
    bool structureSeen = false;
    // The records stopped (an end, a failed record or an unknown code):
    // nothing more is read until the next body.
    bool stopped = false;
    u8 repaired = 0;
};

class DataQK : public ISizeAccount {
public:
    // The pixels the pictures of one body may decode to together; a picture
    // beyond them is read as a placeholder of its size (reported once per
    // body, "DQKrPx").
    static constexpr u64 kPicturePixelBudget = u64{256} << 20;
    u64 picturePixelBudget = kPicturePixelBudget;

    ElementReadState readState;
    BlQK* first = nullptr;
    BlQK* last = nullptr;

    DataQK();
    explicit DataQK(const CharStyle&);
    // Deletes every element, the last one first.
    virtual ~DataQK();
    DataQK(const DataQK&) = delete;
    DataQK& operator=(const DataQK&) = delete;

    // Adds delta bytes; a size going below 0 reports "DQK_00" and still applies.
    void AccountSize(i32 delta) override;
    // Moves *element to its next element; false (unchanged) at the last.
    virtual bool Next(BlQK** element);
    // The content changed size; nothing here.
    virtual void OnSizeChanged();
    // Content arriving in pieces (a large text file turned into elements a
    // piece at a time, InsertTextFileInPieces): the paragraph tag of the
    // paragraph still growing at its end, null when the content is whole.
    // ContinueArriving adds a piece of about budgetMs (0: all that is left)
    // and answers whether more remains; FinishArriving adds all of it.
    BlQK* ArrivingParagraph() const;
    bool ContinueArriving(u32 budgetMs);
    // The characters of each piece ContinueArriving turns into elements
    // before it looks at its budget.
    size_t arrivalPieceChars = 16 * 1024;
    // At most this many pieces a turn of ContinueArriving besides its
    // budget (0: no limit).
    u32 arrivalPiecesPerTurn = 0;
    void FinishArriving() {
        while (ContinueArriving(0)) {
        }
    }

    i32 Size() const { return size_; }
    const Rat& Duration() const { return duration_; }
    // Play time in whole seconds.
    i32 PlaySeconds() const { return duration_.IntegerValue(); }
    bool IsEmpty() const { return first == nullptr; }

    // Empties the document and resets the global style tables to the
    // default styles and the wave-format table to the default format.
    void Clear();
    // Empties this content without deleting its elements, which the caller
    // has linked elsewhere: each is told its new owner.
    void ReleaseChain(DataQK* newOwner);
    // A cheap change detector over the whole content.
    u32 GetFingerprint() const;
    // Renumbers every element from the first (0) and answers GetFingerprint
    // of the result.
    u32 RenumberAndFingerprint();
    // From now on the chain's positions are kept in blocks (ChainPositions),
    // so that renumbering after an edit and the fingerprint cost what the
    // edit touched; for the open document, whose chain is long and edited
    // in one place at a time. Nothing when they are already.
    void KeepPositionsInBlocks();
    // The blocks, or null.
    ChainPositions* Positions() const { return positions_.get(); }
    // What Clear calls to reset the global wave-format table to the default
    // format alone (set by the table's owner; null: nothing to reset).
    static void SetWaveFormatReset(void (*reset)());

    // ---- single elements
    // Links e at the end, numbers it, accounts it.
    void Append(BlQK* e);
    // Links e before `before` (null: at the end, not numbered); accounts it.
    void InsertBefore(BlQK* e, BlQK* before);
    void InsertAfter(BlQK* after, BlQK* e);
    // Unlinks e and hands it to the caller; e's own links are left as they were.
    BlQK* Unlink(BlQK* e);
    void UnlinkAndDelete(BlQK* e);
    void RemoveLast();
    // Deletes the run [first, end); end not null.
    void DeleteRange(BlQK* first, BlQK* end);

    // ---- words
    // Splits word e at 0 < offset < length; the tail is numbered.
    void SplitElement(BlQK* e, u32 offset);
    // Joins word e with a following word; where the absorbed units begin, 0
    // when nothing was joined.
    u32 JoinWithNext(BlQK* e);
    // Splits e at a non-zero offset and inserts ins before the tail.
    void SplitAndInsertBefore(BlQK* e, u32 offset, BlQK* ins);
    // Deletes e, then joins its previous element with the new next one.
    void DeleteElementAndJoin(BlQK* e);

    // Typing inside a word, with the size account kept; positions after the
    // word are left to the caller.
    void InsertCharInWord(BlQK_WordW* w, u32 offset, WCHAR c);
    void RemoveCharFromWord(BlQK_WordW* w, u32 offset);

    // ---- whole chains
    // Relinks all of other before `before` (null: at the end); other ends empty.
    void TakeOver(DataQK& other, BlQK* before);

    // ---- copies (each copy appended, so numbered and accounted)
    void AppendCopyOfRun(BlQK* first, BlQK* end);
    void AppendCopyOfRange(ElemPos from, ElemPos to);
    void AppendCopyOfRangeWithStyle(ElemPos from, const CharStyle& style, ElemPos to);

    // ---- moves (this content is the source)
    void MoveRunTo(DataQK& dest, BlQK* first, BlQK* end);
    void MoveRunWithStyles(DataQK& dest, BlQK* first, const CharStyle& startStyle, BlQK* end,
                           const CharStyle& endStyle);
    void MoveRangeKeepingStyle(DataQK& dest, BlQK* first, const CharStyle& styleBefore, BlQK* end,
                               const CharStyle& styleAfter);
    // Inserts a fragment so that the text around it keeps its character
    // style; wanted is the style in force at the insertion point.
    void InsertFragmentBefore(BlQK* before, const CharStyle& wanted, DataQK& fragment);
    // Moves the places [from, to) of this chain into the empty dest,
    // splitting words at both ends and joining what is left behind.
    void MoveRangeTo(DataQK& dest, ElemPos from, ElemPos to);

    // ---- ranges across tables: [from, to) walked from start (in front of
    // the range, outside any table it covers only partly) as a well-formed
    // fragment; a range ending at the start of a row of tableAtEnd writes a
    // table tag for the rows before endRow.
    void AppendCopyAcrossTables(BlQK* start, u32 from, u32 to);
    static bool WriteRangeAcrossTables(IWrStream& s, BlQK* start, u32 from, u32 to, BlQKTagTable* tableAtEnd,
                                       BlQKTagTableRow* endRow);
    static void AddPayloadSizeAcrossTables(PayloadSizeCounters& c, BlQK* start, u32 from, u32 to,
                                           BlQKTagTable* tableAtEnd, BlQKTagTableRow* endRow);

    // ---- contents of a block of cells (columns x rows from the top-left
    // start cell); kept contents go to `list`, one fragment per cell in
    // walking order. Positions are left to the caller.
    void MoveCellContentsToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows);
    void CopyCellContentsToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows);
    void ClearCellBlockToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows);
    void MoveCellBlockContents(BlQKTagTableCell* target, BlQKTagTableCell* source, i16 columns, i16 rows);
    // Stops when the list runs out before the block does.
    void RestoreCellContentsFromList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows);
    void CopyCellBlockContents(BlQKTagTableCell* target, BlQKTagTableCell* source, i16 columns, i16 rows);
    void MoveCellBlockToNewTable(DataQK& dest, BlQKTagTable* table, BlQKTagTableCell* start, i16 columns, i16 rows);
    void SwapCellBlockContents(ListATOwn<DataQK>& list, BlQKTagTableCell* target, BlQKTagTableCell* source,
                               i16 columns, i16 rows);
    // ---- the body stream
    // Reads one element record; at the end of the records (or a record that
    // fails, an unknown code or a frame tag) it makes up the closing tags of
    // what is still open, setting the repaired flag; null when nothing is.
    BlQK* ReadElement(IRdStream& s);
    // Reads a whole body (style tables, wave-format table, element records)
    // and inserts its elements before the chain's current last element (at
    // the end of an empty fragment). False, with nothing inserted and the
    // global tables untouched by elements, when the tables cannot be read or
    // merged. *sawCell tells whether a cell tag was read. The elements read
    // are numbered from the one before them as they arrive; what follows
    // them is left to the caller.
    bool ReadBody(IRdStream& s, bool* sawCell);
    // The records of the places [from, to): parts of words at either end.
    bool WriteRange(IWrStream& s, BlQK* from, u32 fromOffset, BlQK* to, u32 toOffset);
    // Every element of the chain, the last one included.
    bool WriteAll(IWrStream& s);
    void AddPayloadSizeOfRange(PayloadSizeCounters& c, BlQK* from, u32 fromOffset, BlQK* to, u32 toOffset) const;
    void AddPayloadSizeOfRange(PayloadSizeCounters& c, ElemPos from, ElemPos to) const;
    static void AddPayloadSizeOfRun(PayloadSizeCounters& c, BlQK* first, BlQK* end);

    // ---- plain text (blank: a space, tab: four spaces, line feed or
    // carriage return, with the other one right after it: a paragraph break,
    // any other run: a word)
    // Appends text up to its NUL or until count characters are used (a word
    // ends at the count: nothing past it is read).
    bool AppendAnsiText(const char* text, i32 count);
    bool AppendWideText(const WCHAR* text, i32 count);
    // A text file: UTF-16 after FF FE (little-endian) or FE FF (big-endian),
    // else 8-bit text in the ANSI code page; NUL characters are skipped.
    void AppendTextFile(IRdStream& s);
    // The same, inserted before `before` (null: at the end) and numbered from
    // where it lands; what follows it is left to the caller.
    void InsertTextFileBefore(IRdStream& s, BlQK* before);
    // The same in pieces: the file is read whole now and its first
    // firstChars characters or so (up to a line break) become elements at
    // once; the rest arrives by ContinueArriving, each piece numbered with
    // what follows it. `before` must be a paragraph end that stays in the
    // chain until the content is whole; Clear drops what has not arrived.
    void InsertTextFileInPieces(IRdStream& s, BlQK* before, size_t firstChars);
    // Builds the elements of text into the chain (defined with the text
    // readers).
    class TextSink;
    // Inserts the text before `before`; each paragraph break is followed by
    // a style post of style. Positions are left to the caller.
    void InsertAnsiTextBefore(const char* text, const CharStyle& style, BlQK* before);
    // Inserts the text of an edit field right after `after`: blanks, line
    // feeds and carriage returns become one space each, a tab four, every
    // other run a word. Positions are left to the caller.
    void InsertTextAfter(BlQK* after, const StringW& text);

    // ---- ordinals
    // The place of an ordinal, walking forward from start (null: the first
    // element); the element is null when the ordinal lies beyond the chain.
    ElemPos Locate(u32 ordinal, BlQK* start = nullptr) const;
    void CopyOrdinalRangeTo(DataQK& dest, u32 from, u32 to);
    void MoveOrdinalRangeTo(DataQK& dest, u32 from, u32 to);
    // Numbers every element from `start` on and accounts every element anew.
    void RenumberAndAccountAll(u32 start);

    // ---- style queries
    static bool StyleTagFollows(const BlQK* e);
    static BlQKTagStylePostA* FirstStylePostBeforeContent(BlQK* e);
    static bool ParagraphHasContent(const BlQK* e);
    static u16 GetEndStyle(const DataQK& d);

protected:
    // The arriving content became whole.
    virtual void OnArrived() {}

private:
    // A text file still turning into elements (TextToElements.cpp).
    class TextArrival;
    TextArrival* arrival_ = nullptr;
    void DropArrival();

    // The body reader's pieces: whether a record of the type may stand where
    // the records have got to (tables hold rows, rows hold cells, cells hold
    // closed paragraphs, the grid stays inside the table's columns and rows);
    // the table tags, numbered and linked; the closing tag of what is still
    // open, innermost first.
    bool RecordFits(u32 type) const;
    BlQK* ReadTableTag(u32 type, IRdStream& s);
    BlQK* MakeClosingTag();

protected:
    // Links the run head..tail (already linked inside) before `before`, or
    // at the end when before is null; no accounting.
    void LinkRun(BlQK* head, BlQK* tail, BlQK* before);
    // Takes the run head..tail out of the chain, joining its neighbours; the
    // run keeps its own links.
    void CutRun(BlQK* head, BlQK* tail);
    void AccountLinked(BlQK* e);
    void AccountUnlinked(const BlQK* e);

    i32 size_ = 0;
    Rat duration_;
    std::unique_ptr<ChainPositions> positions_;
};
