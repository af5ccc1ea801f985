// The undo harness's replacements: a random plain selection (anywhere, or a
// short one, which often lies inside one cell) replaced by a random text of
// words, blanks, tabs and line breaks, or by nothing, through the view
// model's replacement entry point as the Find/Replace dialog makes it.
#include "UndoHarness.h"
#include "document/ElementPainting.h"
#include "foundation/StringW.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"

namespace {

std::u16string RandomReplacement(UndoHarness& h) {
    static const char16_t* const pieces[] = {u"x", u"Word", u"ab", u" ", u"  ", u"\t", u"\n", u"\r\n", u"\r", u"9.5"};
    std::u16string text;
    for (u32 n = h.Uniform(5); n > 0; --n)
        text += pieces[h.Uniform(sizeof pieces / sizeof pieces[0])];
    return text;
}

bool ReplaceSelection(UndoHarness& h, u32 begin, u32 end) {
    Scroll& m = h.Model();
    {
        DocumentLockScope lock;
        m.SelectOrdinalRange(begin < end ? begin : end, begin < end ? end : begin);
    }
    const IScrSel* current = m.selection.IsActive() ? m.selection.selection.Current() : nullptr;
    if (!current || current->Kind() != IScrSel::kSimple) {
        DocumentLockScope lock;
        m.ClearSelection();
        return false;
    }
    m.ReplaceSelection(StringW(RandomReplacement(h).c_str()));
    if (m.selection.IsActive()) {
        DocumentLockScope lock;
        m.ClearSelection();
    }
    return true;
}

bool ReplaceAnywhere(UndoHarness& h) {
    const u32 a = h.PlaceCaretAtRandom();
    return ReplaceSelection(h, a, h.PlaceCaretAtRandom());
}

bool ReplaceNearby(UndoHarness& h) {
    const u32 a = h.PlaceCaretAtRandom();
    return ReplaceSelection(h, a, h.PlaceCaretNear(a, 12));
}

const HarnessActionRegistrar replacements{{"replace a selection", 3, ReplaceAnywhere},
                                          {"replace a short selection", 6, ReplaceNearby}};

}  // namespace
