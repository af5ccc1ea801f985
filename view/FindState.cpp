#include "view/FindState.h"

#include "document/BlQK.h"
#include "platform/core/CodePage.h"
#include "view/ElementKinds.h"
#include "view/Scroll_Iter.h"

FindState* globalFindState = nullptr;

namespace {

u32 Ord(const Scroll_Iter& p) { return p.IsSeated() ? p.Ordinal() : 0; }

// One searchable position on; false at the document's end, where the walk
// would start over from the document's start.
bool Forward(Scroll_Iter& q) {
    const u32 before = Ord(q);
    q.ForwardToSearchable();
    return Ord(q) > before;
}

bool Back(Scroll_Iter& q) {
    const u32 before = Ord(q);
    return q.BackToSearchable() && Ord(q) < before;
}

// A place in the chain that moves over the positions the search visits, in
// the order the walk of Forward visits them in body text: the positions of
// searchable elements, the others passed over.
struct ChainPlace {
    const BlQK* e;
    u32 offset;

    // On to the next searchable position; false at the chain's end or on
    // a table tag, where the walk leaves the chain's order.
    bool Next() {
        if (++offset < e->GetLength())
            return true;
        return NextElement();
    }
    bool NextElement() {
        offset = 0;
        for (e = e->next; e; e = e->next) {
            if (ElementKinds::IsTableTag(e))
                return false;
            if (ElementKinds::IsSearchable(e))
                return true;
        }
        return false;
    }
};

}  // namespace

FindState::Scan FindState::ScanBody(const Scroll_Iter& q, bool caseSensitive, u32* ordinal) const {
    const u32 n = findText.Length();
    const char16_t* t = findText.Text();
    ChainPlace at{q.Element(), q.Offset()};
    if (!at.e || n == 0)
        return Scan::kUnsure;
    if (at.offset >= at.e->GetLength() && !at.NextElement())
        return at.e ? Scan::kTable : Scan::kNone;
    if (ElementKinds::IsTableTag(at.e) || !ElementKinds::IsSearchable(at.e))
        return Scan::kUnsure;
    // The text's first character, folded once: the scan compares it with
    // every character it reads.
    const char16_t first = caseSensitive ? t[0] : pel::LowerCaseOf(t[0]);
    auto mayBegin = [&](char16_t c) {
        return c != 0xFFFF && first != 0xFFFF && (caseSensitive ? c : pel::LowerCaseOf(c)) == first;
    };
    u32 last = at.e->position + at.offset;
    for (;;) {
        if (mayBegin(char16_t(Scroll_Iter::CharOf(at.e, at.offset)))) {
            ChainPlace k = at;
            u32 i = 1;
            while (i < n && k.Next() && Matches(char16_t(Scroll_Iter::CharOf(k.e, k.offset)), t[i], caseSensitive))
                ++i;
            // A hit, or one that runs into a table: the walk decides.
            if (i == n || (k.e && ElementKinds::IsTableTag(k.e))) {
                *ordinal = at.e->position + at.offset;
                return Scan::kFound;
            }
        }
        last = at.e->position + at.offset;
        if (!at.Next())
            break;
    }
    if (!at.e)
        return Scan::kNone;
    *ordinal = last;
    return Scan::kTable;
}

namespace {

// Moves the walk to the ordinal of a searchable position ahead in body
// text, where Forward would have brought it; false when it stands
// elsewhere.
bool MoveAhead(Scroll_Iter& q, u32 ordinal) {
    q.SetToOrdinal(ordinal);
    BlQK* e = q.Element();
    if (e && q.Offset() != 0 && q.Offset() >= e->GetLength())
        q.NextElement();
    return Ord(q) == ordinal && ElementKinds::IsSearchable(q.Element()) && !q.InTable();
}

}  // namespace

FindState::FindState() = default;

void FindState::SetFindText(const char* utf8) {
    findText.Assign(pel::Utf8ToUtf16(utf8 ? utf8 : "").c_str());
}

void FindState::SetFindText(const char16_t* text) { findText.Assign(text ? text : u""); }

void FindState::SetReplaceText(const char* utf8) {
    replaceText.Assign(pel::Utf8ToUtf16(utf8 ? utf8 : "").c_str());
}

bool FindState::Matches(char16_t a, char16_t b, bool caseSensitive) {
    if (a == 0xFFFF || b == 0xFFFF)
        return false;
    return caseSensitive ? a == b : pel::LowerCaseOf(a) == pel::LowerCaseOf(b);
}

bool FindState::MatchAt(const Scroll_Iter& s, bool caseSensitive) {
    const u32 n = findText.Length();
    if (n == 0)
        return false;
    const char16_t* t = findText.Text();
    Scroll_Iter i(s);
    const u32 b = Ord(s);
    for (u32 k = 0;; ++k) {
        if (!Matches(char16_t(i.CharAt()), t[k], caseSensitive))
            return false;
        if (k == n - 1) {
            matchBegin = b;
            matchEnd = Ord(i) + 1;
            return true;
        }
        if (!Forward(i))
            return false;
    }
}

bool FindState::SearchForward(const Scroll_Iter& p, bool caseSensitive) {
    if (findText.IsEmpty())
        return false;
    Scroll_Iter q(p);
    const u32 start = Ord(q);
    if (!q.NextWordStart() || Ord(q) < start)
        return false;
    for (;;) {
        // In body text the chain is read directly up to the next place where
        // the text can begin, instead of walking the lines position by
        // position; the walk goes on from there, and through tables.
        if (!q.InTable()) {
            u32 ahead = 0;
            const Scan scan = ScanBody(q, caseSensitive, &ahead);
            if (scan == Scan::kNone)
                return false;
            if (scan != Scan::kUnsure && ahead > Ord(q)) {
                Scroll_Iter moved(q);
                if (MoveAhead(moved, ahead))
                    q = moved;
            }
        }
        if (MatchAt(q, caseSensitive))
            return true;
        if (!Forward(q))
            return false;
    }
}

bool FindState::SearchBackward(const Scroll_Iter& p, bool caseSensitive) {
    if (findText.IsEmpty())
        return false;
    Scroll_Iter q(p);
    if (!Back(q))
        return false;
    for (;;) {
        if (MatchAt(q, caseSensitive))
            return true;
        if (!Back(q))
            return false;
    }
}
