// The source side of dragging the selection: the drag goes on while the
// left button is held, drops when it is let go and is cancelled by Escape;
// the system's cursors show the effect. After the drag, DecideAfterDrag
// tells the view model what its selection must become.
#pragma once

#include <atomic>

#include "win/ole.h"

class COMDropSource : public IDropSource {
public:
    // Count 0: the creator takes the first reference.
    COMDropSource() = default;
    virtual ~COMDropSource() = default;
    COMDropSource(const COMDropSource&) = delete;
    COMDropSource& operator=(const COMDropSource&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT GiveFeedback(DWORD effect) override;

private:
    std::atomic<u32> refs_{0};
};

// What becomes of the dragged selection when DoDragDrop has returned.
enum class AfterDrag {
    kNothing,           // a copy went elsewhere, or the drop landed inside the selection
    kMoveHere,          // move the selection to the drop point in this document
    kCopyHere,          // copy it there
    kDeleteSelection,   // another program or window took it by a move
    kEndWithoutDrop,    // cancelled or failed
};

struct DragFacts {
    HRESULT result = DRAGDROP_S_CANCEL;  // what DoDragDrop answered
    DWORD effect = DROPEFFECT_NONE;      // the effect it gave
    bool droppedHere = false;            // the drop was this very selection
    bool dropPointOutsideSelection = false;
    // The selection now: whether one is active and its drag identity, and
    // the identity the dragged data carried. The source deletes after a
    // move only while the dragged selection is still the active one.
    bool selectionActive = false;
    u64 identityNow = 0;
    u64 identityDragged = 0;
};

AfterDrag DecideAfterDrag(const DragFacts& facts);
