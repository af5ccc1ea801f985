/*
 * Runs a seeded random sequence of editing actions, Undos and Redos over a randomly built
 * document, and checks after every step that the document, its layout and the command history
 * agree. The constructor builds the document and a command context, and stores the records between
 * the frame tags as the state with zero commands done. RunAction, UndoOnce and RedoOnce each end
 * in CheckAfter. CheckAfter compares the current records with the ones kept for the undo stack's
 * done count, then checks the chain, a fresh layout, the kept sums, the highlight, the style
 * tables and the Undo, Redo, Cut and Copy devices. The actions come from a static registry that
 * HarnessActionRegistrar objects fill, and the first failure stores a message naming the seed and
 * step and ends the run.
 */
#include "UndoHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "document/BlQK.h"
#include "document/BlQKTagTableCell.h"
#include "document/ChainPositions.h"
#include "document/ElementPainting.h"
#include "document/Rat.h"
#include "document/WaveFormatTable.h"
#include "editing/ICommand.h"
#include "editing/UndoStack.h"
#include "view/CaretA.h"
#include "view/FindState.h"
#include "view/IScrLine.h"
#include "win/ole.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"
#include "widgets/IActivated.h"

// A function-local static, so registrars running in other files' static initializers can append to
// it whatever order the files initialize in.
std::vector<HarnessAction>& RegisteredHarnessActions() {
    static std::vector<HarnessAction> actions;
    return actions;
}

// Each registrar appends its list, keeping the written order.
HarnessActionRegistrar::HarnessActionRegistrar(std::initializer_list<HarnessAction> actions) {
    for (const HarnessAction& a : actions)
        RegisteredHarnessActions().push_back(a);
}

namespace {

// The canvas size handed to the test world.
constexpr i32 kCanvasWidth = 400;
constexpr i32 kCanvasHeight = 300;

bool IsWord(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kWord; }

// When the variable is unset the level is 0. Any set value gives at least 1, so "0" or a
// non-number still traces. Values above 1 also print the line extents before each action.
int TraceLevel() {
    const char* s = std::getenv("PELMARET_HARNESS_TRACE");
    return s ? std::max(1, std::atoi(s)) : 0;
}

// Each screen line becomes "start-end:height", followed by the model's height and second width.
// CheckLayout compares these strings between two view models.
std::string Extents(const Scroll& m) {
    std::ostringstream s;
    for (const IScrLine* l = m.lines.first; l; l = l->next)
        s << l->StartOrdinal() << '-' << l->EndOrdinal() << ':' << l->Height() << ' ';
    s << "h" << m.height << " w" << m.secondWidth;
    return s.str();
}

// The element of the document whose record holds byte i of its records
// between the frame tags, as text.
std::string ElementAtByte(const DataQK& document, size_t i) {
    // Frame tags are skipped because the compared records leave them out. Stored sizes accumulate
    // until the offset falls inside an element. For example, with sizes 3 and 5, byte 4 lies in
    // the second element.
    size_t at = 0;
    for (const BlQK* e = document.first; e; e = e->next) {
        const u32 t = e->GetTypeCode();
        if (t == BlQKType::kFrame || t == BlQKType::kFrameEnd)
            continue;
        at += size_t(e->GetStoredSize());
        if (i < at) {
            std::ostringstream s;
            s << "element " << std::hex << t << std::dec << " at position " << e->position;
            return s.str();
        }
    }
    // Reached when the offset lies past every element, for instance when one record string is a
    // prefix of the other.
    return "the end";
}

// The first difference of two record strings, as text; got is the
// document's.
std::string FirstDifference(const std::string& want, const std::string& got, const DataQK& document) {
    // i stops at the first differing byte, or at the shorter length when one string is a prefix of
    // the other.
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::ostringstream s;
    // Up to 12 bytes from the difference are shown in hex on each side.
    s << "records differ at byte " << i << ", in " << ElementAtByte(document, i) << " (want " << want.size()
      << " bytes, got " << got.size() << "): want ..." << Hex(want.substr(i, 12)) << " got ..."
      << Hex(got.substr(i, 12));
    return s.str();
}

}  // namespace

UndoHarness::UndoHarness(u32 seedIn, int extraParagraphs)
    : seed(seedIn), world_(kCanvasWidth, kCanvasHeight), rng_(seedIn), trace_(TraceLevel()) {
    // The clipboard actions need OLE; it ends with the harness, and the
    // clipboard's content with it. Copies carry the wave-format table, as
    // in the program.
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    // The harness owns the wave-format table only when none exists yet. The destructor frees it
    // only in that case.
    ownsFormatTable_ = waveFormatTable == nullptr;
    EnsureWaveFormatTable();
    // RandomParagraph draws body faces from the first two styles, and style posts from all four.
    styles_ = {world_.TestFace(), world_.TestFace(12, 1), world_.TestFace(16), world_.TestFace(9)};
    BuildRandomDocument(extraParagraphs);
    // The pane is 120 to 379 wide. Starting at x = 10, its right edge lies between 130 and 389,
    // inside the 400-wide canvas.
    const i32 paneWidth = 120 + i32(Uniform(260));
    context_ = std::make_unique<TestCommandContext>(world_, &document_, Rectl(10, 10, 10 + paneWidth, 290));
    context_->LayOut();
    // Commands run through the harness's own context until RunThrough names another.
    runner_ = context_.get();
    // records_[0] is the document as built, with no command done.
    records_.push_back(RecordsBetweenFrameTags(document_));
    StyleTables& t = *world_.tables;
    // A snapshot of the style-table sizes. CheckAfter fails if any of them ever shrinks.
    const u16 counts[5] = {t.names.Count(), t.fonts.Count(), t.colours.Count(), t.charStyles.Count(),
                           t.styleRefs.Count()};
    for (int i = 0; i < 5; ++i)
        styleCounts_[i] = counts[i];
}

UndoHarness::~UndoHarness() {
    // OLE is uninitialized only when the constructor's initialization succeeded.
    if (oleStarted_)
        OleUninitialize();
    if (ownsFormatTable_) {
        // The reset hook is cleared and the global nulled along with the freed table, so a later
        // harness creates its own.
        DataQK::SetWaveFormatReset(nullptr);
        delete waveFormatTable;
        waveFormatTable = nullptr;
    }
}

// Uniform(0) gives 0 instead of dividing by zero. Otherwise the result lies in 0 to n-1.
u32 UndoHarness::Uniform(u32 n) { return n == 0 ? 0 : u32(rng_() % n); }

WCHAR UndoHarness::RandomLetter() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzAEIOU0123456789.,;";
    // Subtracting one keeps the terminating NUL out of the draw.
    return WCHAR(letters[Uniform(sizeof letters - 1)]);
}

// ---- the random document

void UndoHarness::RandomParagraph(DocumentBuilder& b, bool inCell) {
    // Cells hold short paragraphs; body paragraphs run over several lines.
    b.Paragraph(styles_[Uniform(2)], StyleParagr());
    // A cell paragraph gets 0 to 4 items and a body paragraph 0 to 23. Zero items leaves an empty
    // paragraph.
    const int items = int(Uniform(inCell ? 5 : 24));
    bool wordLast = false;
    for (int i = 0; i < items; ++i) {
        // Out of 100: 45 give a word, 20 a blank, 13 a style post, 8 a picture, 8 a sound and 6
        // another blank.
        const u32 kind = Uniform(100);
        if (kind < 45) {
            // A blank goes between two consecutive words, because CheckChain rejects words that
            // touch.
            if (wordLast)
                b.Text(" ");
            std::string w;
            // Each word has 1 to 9 characters.
            for (u32 n = 1 + Uniform(9); n > 0; --n)
                w += char(RandomLetter());
            b.Text(w);
            wordLast = true;
            continue;
        }
        if (kind < 65)
            b.Text(" ");
        else if (kind < 78)
            b.StylePost(styles_[Uniform(u32(styles_.size()))]);
        else if (kind < 86)
            b.Picture(*world_.gc);
        else if (kind < 94)
            b.Sound(1 + int(Uniform(3)));
        else
            b.Text(" ");
        // After anything but a word, the next word needs no separating blank.
        wordLast = false;
    }
    b.ParagraphEnd();
}

void UndoHarness::BuildRandomDocument(int extraParagraphs) {
    DocumentBuilder b(document_, styles_[0]);
    b.Frame();
    // The document starts with a paragraph; a table is always followed by one.
    RandomParagraph(b, false);
    // One to five blocks follow the first paragraph. Each may start with a table and always ends
    // with a paragraph.
    const int blocks = 1 + int(Uniform(5));
    for (int i = 0; i < blocks; ++i) {
        if (Chance(30)) {
            // Tables have 1 to 3 columns and 1 to 2 rows, and each column is 30 to 79 wide.
            const i16 columns = i16(1 + Uniform(3));
            const i16 rows = i16(1 + Uniform(2));
            std::vector<i32> widths;
            for (i16 c = 0; c < columns; ++c)
                widths.push_back(30 + i32(Uniform(50)));
            // Built with empty cells, then each cell filled with random
            // paragraphs in place of its single empty one.
            std::vector<std::vector<std::string>> cells{size_t(rows), std::vector<std::string>(size_t(columns))};
            // Cleared, so the loop below sees only this table's cells.
            b.cells.clear();
            b.Table(widths, cells, u8(Uniform(3)));
            for (BlQKTagTableCell* cell : b.cells) {
                BlQK* paragraph = cell->next;
                // In a freshly built empty cell, the paragraph tag is followed by its end tag and
                // then the cell's end tag.
                BlQK* cellEnd = paragraph->next->next;
                DataQK fill;
                DocumentBuilder f(fill, styles_[0]);
                for (int n = 1 + int(Uniform(2)); n > 0; --n)
                    RandomParagraph(f, true);
                // The empty paragraph is removed, and the random paragraphs built in fill are
                // handed over at the cell's end tag.
                document_.DeleteRange(paragraph, cellEnd);
                document_.TakeOver(fill, cellEnd);
            }
        }
        RandomParagraph(b, false);
    }
    for (int i = 0; i < extraParagraphs; ++i)
        RandomParagraph(b, false);
    b.FrameEnd();
    // Positions are renumbered once, after all the splicing.
    document_.first->UpdatePositionsFrom();
}

// ---- actions and steps

u32 UndoHarness::PlaceCaretAtRandom() {
    Scroll& m = Model();
    const BlQK* last = document_.last;
    // One past the last element's last position. Uniform(end) picks an ordinal below it, which
    // normalization turns into a caret spot.
    const u32 end = last ? last->position + last->GetLength() : 0;
    DocumentLockScope lock;
    m.HideCaret();
    m.SetCaretToOrdinalNormalized(Uniform(end));
    m.ShowCaret();
    return m.caret.Ordinal();
}

u32 UndoHarness::PlaceCaretNear(u32 from, u32 spread) {
    Scroll& m = Model();
    DocumentLockScope lock;
    m.HideCaret();
    // Ordinals from + 1 through from + spread. A spread of 0 gives from + 1.
    m.SetCaretToOrdinalNormalized(from + 1 + Uniform(spread));
    m.ShowCaret();
    return m.caret.Ordinal();
}

bool UndoHarness::Execute(ICommand* command) { return runner_->ExecuteCommand(command); }

// A null runner restores the harness's own context.
void UndoHarness::RunThrough(ICommandContext* runner) { runner_ = runner ? runner : context_.get(); }

// Returns false so that callers can return its result directly.
bool UndoHarness::Fail(const std::string& what, const std::string& why) {
    std::ostringstream s;
    s << "seed " << seed << ", step " << step_ << " (" << what << "): " << why
      << " [rerun: PELMARET_HARNESS_SEED=" << seed << "]";
    failure = s.str();
    return false;
}

bool UndoHarness::RunAction(const HarnessAction& action) {
    UndoStack& stack = *runner_->GetUndoStack();
    const u32 before = stack.DoneCount();
    if (trace_ > 1)
        std::fprintf(stderr, "lines before: %s\n", Extents(Model()).c_str());
    // An action returning false found nothing to act on, so the step passes without any checks.
    if (!action.run(*this))
        return true;
    const u32 after = stack.DoneCount();
    if (trace_)
        std::fprintf(stderr, "step %d: %s, caret now %u, %d kept, %u done\n", step_, action.name.c_str(),
                     Model().caret.Ordinal(), int(after) - int(before), after);
    const std::string now = RecordsBetweenFrameTags(document_);
    // An action may add commands but must never shrink the history.
    if (after < before)
        return Fail(action.name, "an action undid commands");
    // With no command kept, the document must equal the records known for this depth, if there are
    // any.
    if (after == before) {
        if (records_[before] && *records_[before] != now)
            return Fail(action.name, "no command was kept, yet the document changed: " +
                                         FirstDifference(*records_[before], now, document_));
        return CheckAfter(action.name, false);
    }
    // New commands drop every entry past before. Depths that were never observed stay empty. For
    // example, before = 2 and after = 4 gives [r0, r1, r2, empty, now].
    records_.resize(before + 1);
    while (records_.size() < after)
        records_.push_back(std::nullopt);
    records_.push_back(now);
    return CheckAfter(action.name, false);
}

bool UndoHarness::UndoOnce() {
    runner_->Undo();
    if (trace_)
        std::fprintf(stderr, "step %d: undo, %u done\n", step_, runner_->GetUndoStack()->DoneCount());
    // Passing true also checks that Undo left no selection and turned Cut and Copy off.
    return CheckAfter("undo", true);
}

bool UndoHarness::RedoOnce() {
    runner_->Redo();
    if (trace_)
        std::fprintf(stderr, "step %d: redo, %u done\n", step_, runner_->GetUndoStack()->DoneCount());
    return CheckAfter("redo", false);
}

bool UndoHarness::Run(int steps) { return Run(steps, RegisteredHarnessActions()); }

bool UndoHarness::Run(int steps, const std::vector<HarnessAction>& actions) {
    if (!CheckAfter("the document as built", false))
        return false;
    // The sum of the weights over which actions are drawn.
    int totalWeight = 0;
    for (const HarnessAction& a : actions)
        totalWeight += a.weight;
    UndoStack& stack = *runner_->GetUndoStack();
    for (step_ = 1; step_ <= steps; ++step_) {
        // Draws below 12 undo when possible and draws below 20 redo. A draw below 12 with nothing
        // to undo can still redo.
        const u32 r = Uniform(100);
        if (r < 12 && stack.CanUndo()) {
            // A burst of 1 to 4 Undos, stopped early when the history runs out.
            for (u32 n = 1 + Uniform(4); n > 0 && stack.CanUndo(); --n)
                if (!UndoOnce())
                    return false;
            continue;
        }
        if (r < 20 && stack.CanRedo()) {
            for (u32 n = 1 + Uniform(4); n > 0 && stack.CanRedo(); --n)
                if (!RedoOnce())
                    return false;
            continue;
        }
        // With no weights, a step that does not undo or redo does nothing.
        if (totalWeight <= 0)
            continue;
        // Weights are subtracted in order until pick goes negative. With weights 2 and 3, picks 0
        // to 1 choose the first action and 2 to 4 the second.
        i32 pick = i32(Uniform(u32(totalWeight)));
        for (const HarnessAction& a : actions) {
            pick -= a.weight;
            if (pick < 0) {
                if (!RunAction(a))
                    return false;
                break;
            }
        }
    }
    // Everything undone gives the first records, everything redone the
    // last ones.
    while (stack.CanUndo())
        if (!UndoOnce())
            return false;
    while (stack.CanRedo())
        if (!RedoOnce())
            return false;
    return true;
}

// ---- the checks

bool UndoHarness::CheckAfter(const std::string& what, bool afterUndo) {
    UndoStack& stack = *runner_->GetUndoStack();
    const u32 done = stack.DoneCount();
    const std::string now = RecordsBetweenFrameTags(document_);
    // Any requirement code that fires during a command fails the check. A byte difference is added
    // when the records for this depth are known.
    if (!requirements_.None()) {
        std::string codes;
        for (const std::string& c : requirements_.Codes())
            codes += " " + c;
        // What differs, when the records of this point are known.
        if (done < records_.size() && records_[done] && *records_[done] != now)
            codes += "; " + FirstDifference(*records_[done], now, document_);
        return Fail(what, "Requirement fired:" + codes + " after " + std::to_string(done) + " commands");
    }
    // A done count past the kept records means the history grew without RunAction recording it.
    if (done >= records_.size())
        return Fail(what, "the history is longer than the records kept");
    // An empty entry is a depth never observed, so its comparison is skipped.
    if (records_[done] && *records_[done] != now)
        return Fail(what, FirstDifference(*records_[done], now, document_) + " after " + std::to_string(done) +
                              " commands");
    std::string why = CheckChain();
    if (!why.empty())
        return Fail(what, why);
    why = CheckLayout();
    if (!why.empty())
        return Fail(what, why);
    why = CheckKeptSums();
    if (!why.empty())
        return Fail(what, why);
    if (!Model().CheckLineList())
        return Fail(what, "the screen lines do not follow each other");
    why = CheckHighlight();
    if (!why.empty())
        return Fail(what, why);
    // Style tables may grow but never shrink, even across Undo. The kept counts follow each check.
    StyleTables& t = *world_.tables;
    const u16 counts[5] = {t.names.Count(), t.fonts.Count(), t.colours.Count(), t.charStyles.Count(),
                           t.styleRefs.Count()};
    for (int i = 0; i < 5; ++i) {
        if (counts[i] < styleCounts_[i])
            return Fail(what, "a style table shrank");
        styleCounts_[i] = counts[i];
    }
    // The Undo and Redo devices must be enabled exactly when the stack can undo or redo.
    if (runner_->UndoDevice()->IsEnabled() != stack.CanUndo() || runner_->RedoDevice()->IsEnabled() != stack.CanRedo())
        return Fail(what, "the Undo or Redo device disagrees with the history");
    if (afterUndo) {
        if (Model().selection.IsActive())
            return Fail(what, "a selection exists after Undo");
        if (runner_->CutDevice()->IsEnabled() || runner_->CopyDevice()->IsEnabled())
            return Fail(what, "Cut or Copy is on after Undo");
    }
    return true;
}

// No element is marked outside a run selection's range; none at all
// without a selection. (A block of cells grown over a combined cell takes
// cells of a lower row that lie after its range in the chain.)
std::string UndoHarness::CheckHighlight() {
    Scroll& m = Model();
    // Without a selection, begin and end stay 0, so any mark that reaches past position 0 fails.
    u32 begin = 0, end = 0;
    if (m.selection.IsActive()) {
        const IScrSel* current = m.selection.selection.Current();
        // A cell-block selection is not checked, for the reason given above.
        if (!current || current->Kind() == IScrSel::kCellBlock)
            return {};
        m.selection.selection.RangeOrdinals(begin, end);
    }
    for (BlQK* p = document_.first; p; p = p->next) {
        const MarkRange marks = p->GetMarks();
        if (!marks.Any())
            continue;
        const u32 from = p->position + marks.start;
        const u32 to = p->position + marks.end;
        // Empty or reversed mark ranges fail as well.
        if (from < begin || to > end || from >= to) {
            std::ostringstream s;
            s << "marked [" << from << ", " << to << ") outside the selection [" << begin << ", " << end << ")";
            return s.str();
        }
    }
    return {};
}

std::string UndoHarness::CheckChain() const {
    std::ostringstream s;
    const BlQK* e = document_.first;
    if (!e || e->GetTypeCode() != BlQKType::kFrame)
        return "the chain does not start with a frame tag";
    if (!document_.last || document_.last->GetTypeCode() != BlQKType::kFrameEnd)
        return "the chain does not end with a frame end tag";
    // Positions, size and play time.
    i64 size = 0;
    Rat duration;
    for (const BlQK* p = document_.first; p; p = p->next) {
        // Each element must start where the previous one ends, and the first at 0.
        const u32 want = p->prev ? p->prev->position + p->prev->GetLength() : 0;
        if (p->position != want) {
            s << "element " << std::hex << p->GetTypeCode() << std::dec << " at " << p->position << " should be at "
              << want;
            return s.str();
        }
        if (p->next && p->next->prev != p)
            return "a broken back link";
        // Words are never adjacent in the chain.
        if (IsWord(p) && IsWord(p->next)) {
            s << "two words touch at " << p->next->position;
            return s.str();
        }
        if (p->GetLength() == 0)
            return "an element without positions";
        // The size and play time are summed here and compared with the document's kept totals
        // below.
        size += p->GetStoredSize();
        duration.Add(p->GetDurationNumerator(), p->GetDurationDenominator());
    }
    if (size != document_.Size()) {
        s << "size account " << document_.Size() << ", recount " << size;
        return s.str();
    }
    // Play times are compared by their checksum and their integer part.
    if (duration.Checksum() != document_.Duration().Checksum() ||
        duration.IntegerValue() != document_.Duration().IntegerValue())
        return "the play time differs from a recount";
    // Structure: closed paragraphs, and tables of rows of cells of closed
    // paragraphs.
    enum State { kTop, kTopParagraph, kTable, kRow, kCell, kCellParagraph };
    // cellHasParagraph keeps a cell end from being accepted before the cell has any paragraph.
    State state = kTop;
    bool cellHasParagraph = false;
    // The walk covers only the elements between the frame tags.
    for (const BlQK* p = document_.first->next; p != document_.last; p = p->next) {
        const u32 t = p->GetTypeCode();
        bool ok = true;
        switch (state) {
        case kTop:
            if (t == BlQKType::kParagr)
                state = kTopParagraph;
            else if (t == BlQKType::kTable)
                state = kTable;
            else
                ok = false;
            break;
        case kTopParagraph:
        case kCellParagraph:
            // A paragraph end returns to whichever level the paragraph opened in.
            if (t == BlQKType::kParagrEnd)
                state = state == kTopParagraph ? kTop : kCell;
            else
                ok = t == BlQKType::kWord || t == BlQKType::kSpace || t == BlQKType::kStylePost ||
                     t == BlQKType::kImage || t == BlQKType::kLp48 || t == BlQKType::kMp3;
            break;
        case kTable:
            if (t == BlQKType::kRow)
                state = kRow;
            else if (t == BlQKType::kTableEnd)
                state = kTop;
            else
                ok = false;
            break;
        case kRow:
            if (t == BlQKType::kCell) {
                state = kCell;
                cellHasParagraph = false;
            } else if (t == BlQKType::kRowEnd) {
                state = kTable;
            } else {
                ok = false;
            }
            break;
        case kCell:
            if (t == BlQKType::kParagr) {
                state = kCellParagraph;
                cellHasParagraph = true;
            } else if (t == BlQKType::kCellEnd && cellHasParagraph) {
                state = kRow;
            } else {
                ok = false;
            }
            break;
        }
        if (!ok) {
            s << "element " << std::hex << t << std::dec << " at " << p->position << " breaks the structure";
            return s.str();
        }
    }
    // Ending inside a paragraph, table, row or cell fails.
    if (state != kTop)
        return "the chain ends inside a paragraph or a table";
    return "";
}

std::string UndoHarness::CheckLayout() {
    Scroll& m = Model();
    // The caret must be seated before the layout is compared.
    if (!m.caret.IsSeated())
        return "the caret is not seated";
    const std::string got = Extents(m);
    const u32 gotSignature = m.LayoutSignature();
    std::string want;
    u32 wantSignature = 0;
    // A second view model over the same document, laid out afresh without
    // painting; the globals it takes over are put back.
    CaretA* oldCaret = globalCaret;
    IActivated* oldActivity = globalCaretActivity;
    FindState* oldFind = globalFindState;
    ViewList* oldViews = viewList;
    viewList = nullptr;
    {
        // The scope destroys the fresh model before the globals are restored.
        Scroll fresh(&document_, BlQKType::kFrameEnd, world_.gc.get(), nullptr);
        // The same width, so the two models break lines at the same places.
        fresh.width = m.width;
        fresh.RelayoutAll();
        want = Extents(fresh);
        wantSignature = fresh.LayoutSignature();
    }
    viewList = oldViews;
    globalCaret = oldCaret;
    globalCaretActivity = oldActivity;
    globalFindState = oldFind;
    if (got != want)
        return "the lines differ from a fresh layout: got " + got + " want " + want;
    if (gotSignature != wantSignature)
        return "the layout signature differs from a fresh layout";
    return "";
}

// What the document size stamp of every command takes, as the document and
// the view model keep it while commands change them, against the same
// worked out afresh: the content fingerprint from positions counted again,
// the layout signature walked over every line. (CheckChain compares every
// element's position with a count, CheckLayout the walked signature and the
// extent with a fresh layout.)
std::string UndoHarness::CheckKeptSums() {
    // The fingerprint starts as the duration checksum plus the size. Each element then adds its
    // type code, its start position and twice its length. For example, an element of type 0x20 at
    // 5 with length 2 adds 0x20 + 5 + 4.
    u32 fingerprint = document_.Duration().Checksum() + u32(document_.Size());
    u32 at = 0;
    for (const BlQK* e = document_.first; e; e = e->next) {
        fingerprint += e->GetTypeCode() + at + 2 * e->GetLength();
        at += e->GetLength();
    }
    if (document_.GetFingerprint() != fingerprint)
        return "the kept content fingerprint differs from a count";
    const ChainPositions* blocks = document_.Positions();
    if (!blocks)
        return "the document's positions are not kept in blocks";
    // The position blocks are checked against the chain from its first element.
    std::string why = blocks->Check(document_.first);
    if (!why.empty())
        return "position blocks: " + why;
    Scroll& m = Model();
    why = m.CheckLineSums();
    if (!why.empty())
        return "line groups: " + why;
    const u32 layout = m.LayoutSignature();
    if (m.KeptLayoutSignature() != layout)
        return "the kept layout signature differs from the sum over the lines";
    // The runner's document size must equal the fingerprint plus the layout signature.
    if (runner_->GetDocumentSize() != fingerprint + layout)
        return "the document size differs from a count";
    return "";
}
