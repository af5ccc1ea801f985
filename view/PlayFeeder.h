// The view model's source of samples for the player. It keeps its own
// document position, which runs ahead of the caret: it decodes one sound
// block at a time into its buffer and hands the samples out in pieces no
// larger than the block's kind allows, never mixing two wave formats in one
// piece. The played counts go on to the caret mover, which moves the caret
// after the sound.
#pragma once

#include "view/Scroll_Iter.h"
#include "view/ThreadCaretMover.h"

class CaretA;
class ISndBlock;
class WaveFormatRecord;

class PlayFeeder {
public:
    static constexpr u32 kBufferSamples = 20000;

    // The mover is made with its thread suspended; the first start lets it
    // run.
    explicit PlayFeeder(CaretA* caret);
    PlayFeeder(const PlayFeeder&) = delete;
    PlayFeeder& operator=(const PlayFeeder&) = delete;

    // From the caret: the first sound block at or after it that decodes to
    // samples; false when there is none.
    bool StartPlayFeed();
    // Whether the chain holds a sound block at or after the caret, told
    // from the chain alone (nothing is decoded).
    static bool SoundAfter(const CaretA& caret);
    // Up to min(max, the block's limit) values of one format into out;
    // *format null and *count 0 when none. False at the document's end
    // (what was copied before it stays in *count).
    bool FillPlayBuffer(const WaveFormatRecord** format, u32* count, i16* out, u32 max);
    void AddPlayedSamples(u32 n) { mover.AddPlayedSamples(i32(n)); }
    // The playback has stopped (no more samples are reported): the mover's
    // pass over what was reported runs now, on the calling thread, so that
    // the caret and the play level meter have taken every report before
    // the stop goes on, and nothing the mover's thread does comes after it.
    void CatchUpMover() { mover.Pass(); }

    i16 samples[kBufferSamples];
    CaretA* caret;
    ThreadCaretMover mover;
    Scroll_Iter position;
    const WaveFormatRecord* format = nullptr;
    u16 count = 0;
    u16 readPos = 0;
    u16 maxPerFill = 0;
    ISndBlock* current = nullptr;

private:
    // Decodes the block at the position (refreshing its envelope) into the
    // buffer; count 0 for a block that gives nothing or would not fit.
    void DecodeCurrent();
};
