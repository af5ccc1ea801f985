// The caret mover: while the document plays, the player reports every played
// buffer here and the mover moves the caret, under documentLock, over as many
// sound blocks as those samples cover, showing each block's peak on the play
// level meter. The caret thus stands before the block being heard.
//
// The count of reported samples not yet matched by moves is one atomic
// value, changed only by atomic read-modify-writes: added to on the player
// thread, used up by the pass, reset on the GUI thread. It may go negative
// after a block longer than what remained; the deficit carries over.
#pragma once

#include <atomic>

#include "foundation/ThreadRun.h"
#include "win/kernel.h"

class CaretA;

class ThreadCaretMover : public ThreadRun {
public:
    static constexpr u32 kKind = 11;

    // The thread is created suspended; the first Start lets it run.
    explicit ThreadCaretMover(CaretA* caret);
    // Stops a running body (at most 10 seconds), then closes the event.
    ~ThreadCaretMover() override;

    // A playback begins: the count is reset and the thread runs.
    void Start();
    // The player thread reports n played samples.
    void AddPlayedSamples(i32 n);
    // One more pass of the thread over what was reported.
    void Signal();
    // The GUI thread placed the caret: what was reported before is dropped.
    void DropPending() { playedSamples.exchange(0); }
    // One pass over the reported samples, as the thread runs it on every
    // wake; the feeder calls it directly when playback stops, and so do
    // tests.
    void Pass();

    i32 PlayedSamples() const { return playedSamples.load(); }
    CaretA* Caret() const { return caret; }

    CaretA* caret;
    HANDLE event;
    std::atomic<i32> playedSamples{0};

protected:
    void Prepare() override {}
    void Run() override;
    void Wake() override;
};
