// The live display of a recording: every recorded chunk becomes one sound
// block of the recording's fragment and is drawn at once after the previous
// one; the end hands the fragment to the host, which inserts it at the
// caret as one command.
#include <algorithm>
#include <cstdlib>

#include "document/BlQK_LP48.h"
#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"
#include "document/ElementPainting.h"
#include "view/IViewModelHost.h"
#include "view/ParagraphPixels.h"
#include "view/RecordingInsertState.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "widgets/IActivated.h"

// Records where the recording appears: the caret's point, its styles, its line's height and the
// left and right bounds the blocks wrap between. The fragment is created here and belongs to this
// state until EndRecordingInsert takes it.
RecordingInsertState::RecordingInsertState(const Scroll_Iter& at, Scroll* model)
    : element(at.Element()), fragment(new DataQK) {
    const POINT p = at.Point();
    x = p.x;
    y = p.y;
    documentHeight = model->height;
    if (const CharStyle* s = at.CurrentStyle())
        charStyle = *s;
    if (const StyleParagr* ps = at.CurrentParagraphStyle())
        paragraphStyle.Assign(*ps);
    lineHeight = at.TallestHeight();
    // The sound's height doubles with each waveVert level: level 0 gives (16<<3)/8+1 = 17 pixels,
    // and level 1 gives 256/8+1 = 33.
    soundHeight = (16 << (charStyle.waveVert.Level() + 3)) / 8 + 1;
    spaceAbove = at.SpaceAbove();
    lineGap = LineMarginPixels(paragraphStyle);
    lineHeight = std::max(lineHeight, soundHeight);
    // Inside a table, the blocks wrap between the cell's content edges; otherwise they wrap
    // between 0 and the wrap width.
    if (const Table_Iter* t = at.TableIter()) {
        Requirement(t->InCell(), "FQKSpRR0");
        Rectl content;
        t->CellContentRect(&content);
        left = content.left;
        right = content.right;
    } else {
        left = 0;
        right = model->WrapWidth();
    }
}

RecordingInsertState::~RecordingInsertState() {
    UnlinkFragment();
    delete fragment;
}

// The first block's prev points at the element before the caret, so that link is cut before the
// fragment is deleted or handed on.
void RecordingInsertState::UnlinkFragment() {
    if (fragment && fragment->first)
        fragment->first->prev = nullptr;
}

// Any earlier state is dropped. Without a seated caret, recording stays null and every appended
// chunk is ignored.
void Scroll::BeginRecordingInsert() {
    delete recording;
    recording = nullptr;
    if (!caret.IsSeated())
        return;
    recording = new RecordingInsertState(caret, this);
}

void Scroll::AppendRecordedBlock(const i16* samples, u32 count) {
    RecordingInsertState* r = recording;
    if (!r || !r->fragment)
        return;
    auto* block = new BlQK_LP48(samples, i32(count), r->fragment);
    DocumentLockScope lock;
    if (recordLevelIndicator) {
        const EnvelopePair e = block->GetExtrema();
        // The level shown is the larger absolute extreme, capped at 127: a max of 90 and a min of
        // -200 show 127.
        recordLevelIndicator->ShowLevel(i8(std::min(127, std::max(std::abs(i32(e.max)), std::abs(i32(e.min))))));
    }
    const bool first = r->fragment->first == nullptr;
    r->fragment->Append(block);
    // Only the backward link is set, so the first block's position follows the document before the
    // caret while the document itself stays unchanged.
    if (first)
        block->prev = r->element ? r->element->prev : nullptr;
    block->RecomputePosition();
    if (!block->ApplyDisplayStyle(&r->charStyle))
        return;
    // Once x reaches the right edge, the next block starts a new line one gap and one sound height
    // lower, and the document grows by that much.
    if (r->right <= r->x) {
        r->x = r->left;
        r->y += r->lineGap + r->lineHeight;
        r->spaceAbove = r->lineGap;
        r->lineHeight = r->soundHeight;
        SetHeight(height + r->lineHeight + r->spaceAbove);
        if (views)
            views->ShowY(r->y, r->y + r->lineHeight);
    }
    if (views) {
        const Rectl clip(r->left, r->y, r->right, r->y + r->lineHeight);
        // The wave's middle in the middle of the line, as the line draws the
        // block once it is inserted: y is the top of the line's content.
        views->PaintWavePart(block, 0, 1, POINT{r->x, r->y}, r->spaceAbove, r->lineHeight, 0, &r->charStyle,
                             &r->paragraphStyle, &clip);
    }
    // The next block is drawn right after this one.
    r->x += block->GetWidth(&r->charStyle, gc);
}

void Scroll::EndRecordingInsert() {
    RecordingInsertState* r = recording;
    Requirement(r && r->fragment, "FQKSfR");
    if (!r || !r->fragment)
        return;
    // The height is returned to its value at the start of the recording, so the rows added while
    // recording are dropped before the host inserts the fragment.
    SetHeight(r->documentHeight);
    DataQK* fragment = r->fragment;
    r->UnlinkFragment();
    r->fragment = nullptr;
    r->element = nullptr;
    // The fragment is detached from the state before it is handed on. The host keeps it when
    // InsertRecording succeeds; otherwise, or when nothing was recorded, it is deleted here.
    // Without a seated caret, it is inserted at ordinal 0.
    if (fragment->first) {
        const u32 ordinal = caret.IsSeated() ? caret.Ordinal() : 0;
        if (!(host && host->InsertRecording(fragment, ordinal)))
            delete fragment;
    } else {
        delete fragment;
    }
    if (recordLevelIndicator)
        recordLevelIndicator->SetLevel(0);
    selection.selection.Reset(caret.position);
}
