/*
 * Builds the selection tests' fixture and gives them helpers to place iterators and check
 * highlight marks. SetUp binds the two counting indicators to the host's Cut and Copy devices,
 * then calls Renew. Renew makes a fresh model, points it at the selection host and gives it a
 * PointerView. TearDown releases Shift, detaches that view from the model and deletes it through
 * its own type before the base teardown runs. MarksOutside and MarksOfCells walk the whole element
 * chain and report the first element whose mark differs from what the expected range implies, or
 * an empty string when none does.
 */
#include "SelectionFixture.h"

#include "document/BlQKTagTableCell.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

void SelectionFixture::SetUp() {
    CaretFixture::SetUp();
    selHost.cut.Append(&cutInd);
    selHost.copy.Append(&copyInd);
    Renew();
}

void SelectionFixture::TearDown() {
    // A Shift left down by one test would otherwise carry into the next test's key state.
    pel::headless::SetKeyState(VK_SHIFT, false);
    // The view was made as a PointerView: it is deleted as one.
    if (model && view)
        model->RemoveView(view.get());
    std::unique_ptr<PointerView> own(static_cast<PointerView*>(view.release()));
    CaretFixture::TearDown();
}

void SelectionFixture::Renew() {
    Fresh();
    model->SetHost(&selHost);
    auto v = std::make_unique<PointerView>(model.get(), Rectl(20, 10, 380, 290));
    // pointerView is a typed pointer that does not own the view; view owns it, and TearDown
    // deletes it as a PointerView.
    pointerView = v.get();
    view = std::move(v);
}

Scroll_Iter SelectionFixture::Pos(BlQK* e, u32 offset) {
    Scroll_Iter it(model.get());
    // A word's end is the next element's start for the walk.
    if (offset != 0 && offset == e->GetLength() && e->next && !Seat(it, e, offset))
        return Pos(e->next, 0);
    // If the fallback above did not apply, seating must succeed. The failure message gives the
    // element's type code in hex and the offset.
    EXPECT_TRUE(Seat(it, e, offset)) << "type " << std::hex << e->GetTypeCode() << " offset " << offset;
    return it;
}

std::string SelectionFixture::MarksOutside(u32 begin, u32 end) const {
    for (BlQK* e = doc->first; e; e = e->next) {
        if (!e->TakesMarks())
            continue;
        const MarkRange h = e->GetMarks();
        // Clips [begin, end) to the element's span [position, position + length). For example,
        // begin 5 and end 9 over an element at 7 of length 4 give a = 7 and b = 9, so marks 0-2
        // are expected.
        const u32 a = std::max(begin, u32(e->position));
        const u32 b = std::min(end, e->position + e->GetLength());
        u32 from = 0, to = 0;
        // An element that does not overlap the range expects the empty mark 0-0.
        if (a < b) {
            from = a - e->position;
            to = b - e->position;
        }
        if (h.start != from || h.end != to)
            return "element at " + std::to_string(e->position) + " type " + std::to_string(e->GetTypeCode()) +
                   " marked " + std::to_string(h.start) + "-" + std::to_string(h.end) +
                   " expected " + std::to_string(from) + "-" + std::to_string(to);
    }
    return "";
}

std::string SelectionFixture::MarksOfCells(const std::vector<BlQKTagTableCell*>& cells) const {
    std::vector<BlQK*> whole;
    // Collects every element strictly between each cell tag and its end tag. The tags themselves
    // are not collected, so they are expected to stay unmarked.
    for (BlQKTagTableCell* c : cells)
        for (BlQK* e = c->next; e && e != c->end; e = e->next)
            whole.push_back(e);
    for (BlQK* e = doc->first; e; e = e->next) {
        if (!e->TakesMarks())
            continue;
        const MarkRange h = e->GetMarks();
        const bool in = std::find(whole.begin(), whole.end(), e) != whole.end();
        // An element inside a listed cell must be marked over its whole length; every other
        // element must carry no mark at all.
        const u32 to = in ? e->GetLength() : 0;
        if (h.start != 0 || h.end != to)
            return "element at " + std::to_string(e->position) + " marked " + std::to_string(h.start) + "-" +
                   std::to_string(h.end) + " expected 0-" + std::to_string(to);
    }
    return "";
}

// Counts table tags whose position lies in [begin, end), to compare with the selection's list of
// tables held whole.
int SelectionFixture::TableTagsBetween(u32 begin, u32 end) const {
    int n = 0;
    for (BlQK* e = doc->first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable && e->position >= begin && e->position < end)
            ++n;
    return n;
}

// Sets the headless Shift key state used by the gesture tests for their shift-press and
// shift-arrow steps.
void SelectionFixture::Shift(bool down) { pel::headless::SetKeyState(VK_SHIFT, down); }
