/*
 * Turns one typed character into chain elements: a new word holding its UTF-16 units, or one space
 * tag, or four for a tab.
 */
#include "editing/TypedElements.h"

#include "document/BlQKSpace.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"

namespace TypedElements {

bool IsWord(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kWord; }

BlQK* InsertBefore(DataQK& document, u32 c, BlQK* before) {
    if (!MakesSpaces(c)) {
        WCHAR units[2];
        const u32 n = UnitsOf(c, units);
        BlQK_WordW* word = BlQK_WordW::NewOfChar(units[0]);
        document.InsertBefore(word, before);
        // The second half of a surrogate pair goes into the same word, so the character stays one
        // word.
        if (n == 2)
            document.InsertCharInWord(word, 1, units[1]);
        return word;
    }
    BlQK* first = nullptr;
    // Each space goes before the same `before`, so they stand in insertion order and `first` is
    // the leftmost.
    for (u32 n = c == kTab ? kSpacesPerTab : 1; n > 0; --n) {
        BlQK* space = new BlQKTagSpace;
        document.InsertBefore(space, before);
        if (!first)
            first = space;
    }
    return first;
}

}  // namespace TypedElements
