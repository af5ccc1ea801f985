// The view model's clipboard operations that need no command: selecting the
// whole document and copying the selection.
#include "editing/COMObjDataQKCopy.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"

void Scroll::SelectAll() {
    StopTransport();
    HideCaret();
    caret.ToDocumentStart();
    if (!selection.IsActive())
        selection.Reset(caret);
    else
        selection.Cancel(caret);
    selection.Begin();
    caret.ToDocumentEnd();
    selection.selection.ExtendTo(caret);
    // Not a mouse gesture: nothing is being extended.
    selection.extending = 0;
    u32 begin = 0, end = 0;
    selection.selection.RangeOrdinals(begin, end);
    if (begin != end)
        return;  // the caret stays hidden while the selection exists
    selection.Cancel(caret);
    selection.Reset(caret);
    pendingStyle = 0;
    ShowCaret();
}

bool Scroll::CutSelection() {
    StopTransport();
    if (!CopySelectionToClipboard())
        return false;
    return DeleteForward();
}

bool Scroll::CopySelectionToClipboard() {
    if (!selection.IsActive())
        return false;
    auto* data = new COMObjDataQKCopy(&selection);
    data->AddRef();
    // Rendered now: the clipboard keeps the selection as it is at the copy.
    bool copied = data->Render();
    if (copied) {
        const HRESULT hr = OleSetClipboard(data);
        Requirement(hr == S_OK, "SsEC");
        copied = hr == S_OK;
    }
    data->Release();
    return copied;
}
