// The find engine of the view model: the next hit forward or backward, the
// selected text as the find text, and replacing the selection.
#include "foundation/StringW.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

bool Scroll::FindNext(bool forward, bool caseSensitive) {
    // The find dialog is modeless: its searches may come while the
    // document is still read or laid out in pieces.
    FinishLayout();
    if (!lines.first || findState.findText.IsEmpty())
        return false;
    HideCaret();
    if (selection.IsActive()) {
        u32 begin = 0, end = 0;
        selection.selection.RangeOrdinals(begin, end);
        caret.position.SetToOrdinal(forward ? end : begin);
    }
    ClearSelection();
    const bool found = forward ? findState.SearchForward(caret.position, caseSensitive)
                               : findState.SearchBackward(caret.position, caseSensitive);
    if (!found) {
        ShowCaret();
        return false;
    }
    SelectOrdinalRange(findState.matchBegin, findState.matchEnd);
    if (views && !viewsHeld && selection.selection.current)
        views->ScrollToPosition(selection.selection.current->Begin());
    return true;
}

void Scroll::TakeSelectionAsFindText() {
    if (!selection.IsActive() || !selection.selection.IsPlainText())
        return;
    StringW text(266u);
    if (selection.selection.SelectionText(text))
        findState.SetFindText(text.Text());
}

bool Scroll::ReplaceSelection(const StringW& replacement) {
    FinishLayout();
    if (!selection.IsActive() || !host)
        return false;
    u32 begin = 0, end = 0;
    selection.selection.RangeOrdinals(begin, end);
    return host->ReplaceRange(begin, end, replacement);
}
