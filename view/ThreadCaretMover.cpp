/*
 * Runs the caret mover's worker thread. The constructor links the mover to its caret and creates
 * an auto-reset event that every report, Signal and Wake sets. Run waits on that event and runs
 * one Pass per wake until a stop is requested. A pass, under the document lock and with the caret
 * hidden, walks the caret over sound blocks until the reported samples are used up or no next
 * block exists.
 */
#include "view/ThreadCaretMover.h"

#include "document/BlQK.h"
#include "document/ISndBlock.h"
#include "foundation/ProcessObjects.h"
#include "graphics/GrCont.h"
#include "view/CaretA.h"
#include "document/ElementPainting.h"
#include "widgets/IActivated.h"

ThreadCaretMover::ThreadCaretMover(CaretA* caret)
    : ThreadRun(kKind), caret(caret), event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    if (caret)
        caret->mover = this;
}

ThreadCaretMover::~ThreadCaretMover() {
    if (thread.resumed.load())
        Stop();
    // The caret's link is cleared only while it still points at this mover, so a mover that was
    // replaced does not detach its successor.
    if (caret && caret->mover == this)
        caret->mover = nullptr;
    if (event)
        CloseHandle(event);
}

void ThreadCaretMover::Start() {
    playedSamples.exchange(0);
    if (!thread.resumed.load())
        thread.Resume();
}

void ThreadCaretMover::AddPlayedSamples(i32 n) {
    playedSamples.fetch_add(n);
    SetEvent(event);
}

void ThreadCaretMover::Signal() { SetEvent(event); }

void ThreadCaretMover::Wake() { SetEvent(event); }

void ThreadCaretMover::Run() {
    for (;;) {
        WaitForSingleObject(event, INFINITE);
        if (StopRequested())
            return;
        // Stop is checked both before and after the pass, so a stop requested during a long pass
        // ends the thread without waiting for another wake.
        Pass();
        if (StopRequested())
            return;
    }
}

void ThreadCaretMover::Pass() {
    if (!caret || playedSamples.load() <= 0)
        return;
    DocumentLockScope lock;
    // A placement on the GUI thread may have dropped the count meanwhile.
    if (playedSamples.load() <= 0 || !caret->IsSeated())
        return;
    caret->Hide();
    while (playedSamples.load() > 0) {
        if (ISndBlock* block = dynamic_cast<ISndBlock*>(caret->Element())) {
            // The whole block's sample count is taken even when fewer samples remain.
            playedSamples.fetch_sub(block->GetSampleCount());
            const EnvelopePair peak = block->GetExtrema();
            if (playLevelIndicator)
                playLevelIndicator->ShowLevel(peak.max);
        }
        if (!caret->ToNextSoundBlock())
            break;
    }
    caret->Show();
    if (sharedGrCont)
        sharedGrCont->ReleaseDC();
}
