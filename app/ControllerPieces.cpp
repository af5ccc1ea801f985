// The controller's part in the work done in pieces between the window's
// messages: a large document read and laid out a piece at a time, and a
// playback asked for meanwhile started once the document is whole.
#include "app/ControllerA.h"
#include "app/WorkBench.h"
#include "document/DataQK.h"
#include "view/Scroll.h"

bool ControllerA::WorkPending() const {
    return (model && model->LayoutPending()) || (document && document->ArrivingParagraph());
}

void ControllerA::LayoutPiecesPending() { WorkBench::WakeBackgroundWork(); }

void ControllerA::FinishPendingWork() {
    if (model)
        model->FinishLayout();
    else if (document)
        document->FinishArriving();
    if (playbackWaiting) {
        playbackWaiting = false;
        BeginPlayback(waitingPlaybackNeedsSound);
    }
}
