#include "view/FindState.h"

#include "view/Scroll_Iter.h"

FindState* globalFindState = nullptr;

namespace {

char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 0x20);
    return c;
}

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

}  // namespace

FindState::FindState() = default;

void FindState::SetFindText(const char* ansi) {
    findText.AssignMultiByte(ansi ? ansi : "");
    findTextAnsi.Assign(ansi ? ansi : "");
    findTextAnsi.OnChanged();
}

void FindState::SetReplaceText(const char* ansi) {
    replaceText.AssignMultiByte(ansi ? ansi : "");
    replaceTextAnsi.Assign(ansi ? ansi : "");
    replaceTextAnsi.OnChanged();
}

bool FindState::Matches(char16_t a, char16_t b, bool caseSensitive) {
    if (a == 0xFFFF || b == 0xFFFF)
        return false;
    return caseSensitive ? a == b : Fold(a) == Fold(b);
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
