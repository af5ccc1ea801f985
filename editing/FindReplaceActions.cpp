#include "editing/FindReplaceActions.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/ElementPainting.h"
#include "editing/HeldViews.h"
#include "foundation/ProcessObjects.h"
#include "view/IScrSel.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

namespace {

// Whatever moves the caret first ends playback and recording; the host
// waits for the audio threads, so this never runs under documentLock.
void StopTransport(Scroll& scroll) {
    if (scroll.host)
        scroll.host->StopTransport();
}

bool Search(Scroll& scroll, bool forward, bool caseSensitive) {
    if (documentLock) {
        CriticalSectionGuard guard(*documentLock);
        return scroll.FindNext(forward, caseSensitive);
    }
    return scroll.FindNext(forward, caseSensitive);
}

// A block of cells, or a selection across a table's edge, is left alone:
// replacing it would take half a table out of the document.
bool ReplaceSimpleSelection(Scroll& scroll) {
    if (!scroll.selection.IsActive())
        return false;
    const IScrSel* current = scroll.selection.selection.Current();
    if (!current || current->Kind() != IScrSel::kSimple)
        return false;
    return scroll.ReplaceSelection(scroll.findState.replaceText);
}

// The ordinal just after the document's last element: a replacement moves
// it by as much as it moves what follows the replaced range.
u32 DocumentEndOrdinal(const Scroll& scroll) {
    const DataQK* d = scroll.Document();
    return d && d->last ? d->last->position + d->last->GetLength() : 0;
}

}  // namespace

bool FindAndSelect(Scroll& scroll, bool forward, bool caseSensitive) {
    StopTransport(scroll);
    return Search(scroll, forward, caseSensitive);
}

bool ReplaceAndFindNext(Scroll& scroll, bool forward, bool caseSensitive) {
    StopTransport(scroll);
    ReplaceSimpleSelection(scroll);
    return Search(scroll, forward, caseSensitive);
}

u32 ReplaceAllToEnd(Scroll& scroll, bool caseSensitive) {
    StopTransport(scroll);
    if (!scroll.selection.IsActive() && !Search(scroll, true, caseSensitive))
        return 0;
    HeldViews held(scroll);
    u32 replaced = 0;
    while (scroll.selection.IsActive()) {
        u32 begin = 0, end = 0;
        scroll.selection.selection.RangeOrdinals(begin, end);
        const u32 before = DocumentEndOrdinal(scroll);
        if (ReplaceSimpleSelection(scroll)) {
            ++replaced;
            // Just after the inserted text: where the replaced range's end
            // has moved to.
            scroll.caret.PlaceAtOrdinal(end + (DocumentEndOrdinal(scroll) - before));
        } else if (!scroll.selection.IsActive()) {
            scroll.caret.PlaceAtOrdinal(end);
        }
        if (!Search(scroll, true, caseSensitive))
            break;
    }
    return replaced;
}
