// Layout in pieces. A large document is laid out where the view shows it
// first and painted at once; the rest of its lines follow in pieces between
// the host's messages, so that opening and resizing never keep the person
// waiting for lines nobody sees yet. The lines, ordinals and pictures are
// those of a layout made whole: only when they are made changes.
#include <chrono>

#include "document/BlQK.h"
#include "document/BlQKSound.h"
#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"
#include "document/ElementPainting.h"
#include "foundation/ListLinks.h"
#include "foundation/Requirement.h"
#include "view/IViewModelHost.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/ScrollPendingLayout.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr i32 kFarBelow = 1 << 30;

// Whether a budget of ms from `start`, or of lines, is spent; 0 never is.
bool Spent(Clock::time_point start, u32 budgetMs, u32 made, u32 linesPerPiece) {
    if (linesPerPiece != 0 && made >= linesPerPiece)
        return true;
    return budgetMs != 0 && Clock::now() - start >= std::chrono::milliseconds(budgetMs);
}

// The line of the old list from which a re-wrap starts: the nearest line at
// or before `line` that begins a paragraph (a text line starting at its
// paragraph tag), whose start style is the running style there whatever
// the width; null when there is none.
IScrLine* ParagraphStartLine(IScrLine* line) {
    for (IScrLine* l = line; l; l = l->prev)
        if (!l->IsTable() && l->startOffset == 0 && l->startElement &&
            l->startElement->GetTypeCode() == BlQKType::kParagr)
            return l;
    return nullptr;
}

}  // namespace

bool Scroll::LaysOutInPieces() const {
    if (!host || !views || views->Count() != 1 || !document || !host->LaysOutInPieces())
        return false;
    // A small document is laid out whole at once: it takes no longer.
    return document->ArrivingParagraph() || u32(document->Size()) >= piecesFromSize;
}

void Scroll::StartPendingTail(const ElemPos& pos, const CharStyle& running, i32 bottom) {
    if (!pending_)
        pending_ = std::make_unique<PendingLayout>();
    PendingLayout& p = *pending_;
    p.tailOpen = true;
    p.tailPos = pos;
    p.tailStyle = running;
    p.tailParagraph = currentParagraph_;
    p.bottom = bottom;
    if (host)
        host->LayoutPiecesPending();
}

bool Scroll::ContinueLayout(u32 budgetMs) {
    if (!pending_)
        return false;
    DocumentLockScope lock;
    const Clock::time_point start = Clock::now();
    PendingLayout& p = *pending_;
    u32 made = 0;
    if (p.tailOpen) {
        currentParagraph_ = p.tailParagraph;
        POINT point{0, p.bottom};
        bool stuck = false;
        while (MoreToLayOut(p.tailPos, nullptr) && !Spent(start, budgetMs, made, linesPerPiece)) {
            if (!MakeEntry(&p.tailPos, &point, &p.tailStyle, lines.last, false, &lines)) {
                stuck = true;
                break;
            }
            ++made;
        }
        p.tailParagraph = currentParagraph_;
        // Lines that come within the view (content arriving below the first
        // screenful) are painted as they come.
        if (views && point.y > p.bottom && p.bottom < views->VisibleBottom())
            views->InvalidateRect(Rectl(0, p.bottom, secondWidth, point.y));
        p.bottom = point.y;
        if (!stuck && MoreToLayOut(p.tailPos, nullptr))
            return true;
        // At the paragraph where content still arrives, the tail waits for
        // it (FinishLayout reads it all first).
        if (!stuck && document && document->ArrivingParagraph() && MoreToLayOutLater(p.tailPos))
            return true;
        p.tailOpen = false;
    }
    if (p.headOpen) {
        currentParagraph_ = p.headParagraph;
        POINT point{0, p.headHeight};
        bool stuck = false;
        while (MoreToLayOut(p.headPos, nullptr) && p.headPos.Ordinal() < p.headStop &&
               !Spent(start, budgetMs, made, linesPerPiece)) {
            if (!MakeEntry(&p.headPos, &point, &p.headStyle, p.head.last, false, &p.head)) {
                stuck = true;
                break;
            }
            ++made;
        }
        p.headParagraph = currentParagraph_;
        p.headHeight = point.y;
        if (!stuck && MoreToLayOut(p.headPos, nullptr) && p.headPos.Ordinal() < p.headStop)
            return true;
        // The lines before the list end where it begins.
        Requirement(p.headPos.Ordinal() == p.headStop, "SrASUU");
        p.headOpen = false;
    }
    CompletePendingLayout();
    return false;
}

void Scroll::FinishLayout() {
    if (document)
        document->FinishArriving();
    while (ContinueLayout(0)) {
    }
}

void Scroll::CompletePendingLayout() {
    DocumentLockScope lock;
    const std::unique_ptr<PendingLayout> p = std::move(pending_);
    if (!p)
        return;
    i32 bottom = p->bottom;
    if (p->rewrap) {
        // Positions on the list are set again by ordinal once the lines
        // before it are in front.
        HideCaret();
        UnseatPositionsOn(lines.first, nullptr);
        IScrLine* after = nullptr;
        while (IScrLine* l = p->head.first) {
            UnlinkFromChain(p->head.first, p->head.last, l);
            lines.InsertAfter(after, l);
            after = l;
        }
        bottom += p->headHeight;
    }
    SetHeight(bottom);
    lineSums_.Tidy();
    laidOut = 1;
    if (views)
        views->InvalidateRect(Rectl(0, bottom, secondWidth, kFarBelow));
    if (p->rewrap) {
        FinishWholeLayoutStart();
        RestoreAfterRewrap(p->caretOrdinal, p->hadSelection, p->selBegin, p->selEnd, p->places);
    } else if (views) {
        views->UpdateBars();
        views->RepaintAllBars();
    }
}

void Scroll::RewrapInPieces(u32 caretOrdinal, bool hadSelection, u32 selBegin, u32 selEnd,
                            const std::vector<ReadingPlace>& places) {
    DocumentLockScope lock;
    // The paragraph of the first view's reading place, found in the lines
    // as they are; the running style there comes from its first line.
    const ReadingPlace place = places.empty() ? ReadingPlace() : places.front();
    IScrLine* reading = nullptr;
    for (IScrLine* l = lines.first; l && l->StartOrdinal() <= place.ordinal; l = l->next)
        reading = l;
    IScrLine* from = reading ? ParagraphStartLine(reading) : nullptr;
    BlQK* documentStart = document && document->first ? document->first->next : nullptr;
    const bool fromStart = !from || from->startElement == documentStart;
    ElemPos windowPos;
    CharStyle windowStyle;
    BlQKTagParagr* windowParagraph = nullptr;
    if (!fromStart) {
        windowPos = ElemPos(from->startElement, 0);
        windowStyle = *from->StartCharStyle();
        windowParagraph = static_cast<BlQKTagParagr*>(from->startElement);
    }
    pending_.reset();
    POINT point{0, 0};
    ElemPos pos;
    CharStyle running;
    if (!BeginWholeLayout(&pos, &running))
        return;
    auto p = std::make_unique<PendingLayout>();
    p->rewrap = true;
    p->caretOrdinal = caretOrdinal;
    p->hadSelection = hadSelection;
    p->selBegin = selBegin;
    p->selEnd = selEnd;
    p->places = places;
    if (!fromStart) {
        p->headOpen = true;
        p->headPos = pos;
        p->headStyle = running;
        p->headParagraph = currentParagraph_;
        p->headStop = windowPos.Ordinal();
        pos = windowPos;
        running = windowStyle;
        currentParagraph_ = windowParagraph;
    }
    // The lines from the paragraph down to the reading place and a pane
    // below it.
    IScrollView* view = views->View(0);
    i32 readingTop = -1, readingHeight = 0;
    while (MoreToLayOut(pos, nullptr)) {
        const i32 top = point.y;
        IScrLine* line = MakeEntry(&pos, &point, &running, lines.last, false, &lines);
        if (!line)
            break;
        if (readingTop < 0 && (pos.Ordinal() > place.ordinal || !MoreToLayOut(pos, nullptr))) {
            readingTop = top;
            readingHeight = line->Height();
        }
        if (readingTop >= 0 && point.y >= readingTop + place.intoLine + view->PaneHeight())
            break;
    }
    pending_ = std::move(p);
    StartPendingTail(pos, running, point.y);
    // The view reads on where it read, in the coordinates of the lines made
    // so far, until the lines before them are in front.
    SetHeight(point.y);
    if (readingTop >= 0)
        view->ScrollToY(readingTop + std::min(place.intoLine, std::max(readingHeight - 1, 0)));
    ShowLaidOutPart(point.y);
    const u32 first = lines.first ? lines.first->StartOrdinal() : 0;
    if (lines.first && caretOrdinal >= first && caretOrdinal < pos.Ordinal()) {
        caret.position.SetToDocumentStart(this);
        caret.position.SetToOrdinal(caretOrdinal);
        caret.DropPendingMoves();
        ActivateCaret();
        ShowCaret();
    }
}

bool Scroll::OrdinalsInView(u32* first, u32* end) const {
    if (!views || views->Count() == 0 || !lines.first)
        return false;
    IScrollView* view = views->View(0);
    const i32 top = view->OffsetY(), bottom = top + view->PaneHeight();
    i32 y = 0;
    bool any = false;
    for (IScrLine* l = lines.first; l && y < bottom; l = l->next) {
        const i32 below = y + l->Height();
        if (below > top) {
            if (!any)
                *first = l->StartOrdinal();
            *end = l->EndOrdinal();
            any = true;
        }
        y = below;
    }
    return any;
}

bool Scroll::SoundPointsPendingInView() const {
    if (!views || views->Count() == 0)
        return false;
    DocumentLockScope lock;
    IScrollView* view = views->View(0);
    const i32 top = view->OffsetY(), bottom = top + view->PaneHeight();
    i32 y = 0;
    for (IScrLine* l = lines.first; l && y < bottom; l = l->next) {
        const i32 below = y + l->Height();
        if (below > top && l->startElement) {
            for (BlQK* e = l->startElement; e; e = e->next) {
                const u32 type = e->GetTypeCode();
                if ((type == BlQKType::kLp48 || type == BlQKType::kMp3) &&
                    static_cast<const BlQKSound*>(e)->EnvelopePointsPending())
                    return true;
                if (e == l->endElement)
                    break;
            }
        }
        y = below;
    }
    return false;
}

void Scroll::RepaintOrdinalsInView(u32 first, u32 last) {
    u32 a = 0, b = 0;
    if (!OrdinalsInView(&a, &b) || last < a || first >= b)
        return;
    IScrollView* view = views->View(0);
    InvalidateInViews(Rectl(0, view->OffsetY(), secondWidth, view->OffsetY() + view->PaneHeight()));
}
