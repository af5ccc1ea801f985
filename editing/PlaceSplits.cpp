/*
 * Reads chain places through the command frame and splits words at several of them in one call.
 */
#include "editing/PlaceSplits.h"

#include <algorithm>

#include "document/BlQK.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"

ChainPlace PlaceAt(const CommandFrame& f, u32 ordinal) {
    ChainPlace p;
    p.ordinal = ordinal;
    const Scroll_Iter it = f.At(ordinal);
    p.element = CommandFrame::ElementAt(it, &p.offset);
    return p;
}

bool SplitPlaces(DataQK& document, ChainPlace* places[], int n) {
    // One place without an element refuses the whole call before anything is split.
    for (int i = 0; i < n; ++i)
        if (!places[i]->element)
            return false;
    // Descending order: of places 10 and 4, 10 is split first, so the element and offset noted for
    // 4 still hold.
    std::sort(places, places + n, [](const ChainPlace* a, const ChainPlace* b) { return a->ordinal > b->ordinal; });
    for (int i = 0; i < n; ++i)
        places[i]->at = DeletionHelpers::SplitAt(document, places[i]->element, places[i]->offset);
    return true;
}

u32 EndOf(const BlQK* e) { return e->position + e->GetLength(); }

u32 InsideParagraph(const CommandFrame& f, u32 ordinal) {
    u32 k = 0;
    const BlQK* e = CommandFrame::ElementAt(f.At(ordinal), &k);
    // Only offset 0 on a paragraph start tag moves to the tag's end.
    if (e && k == 0 && e->GetTypeCode() == BlQKType::kParagr)
        return e->position + e->GetLength();
    return ordinal;
}
