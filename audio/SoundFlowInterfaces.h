// The two interfaces through which the recorder and the player reach the
// document: the recording sink that turns microphone chunks into sound
// blocks, and the playback feeder that decodes the document's sound from
// the caret on. The document view model implements both.
#pragma once

#include "win/types.h"

class WaveFormatRecord;

// Operations in the order they are called: Begin, Chunk ..., End.
class ISoundFlowRec {
public:
    virtual ~ISoundFlowRec() = default;
    // Starts a new recording fragment at the caret; GUI thread, when the
    // recorder is built.
    virtual void Begin() = 0;
    // 240 samples of 8000 Hz 16-bit mono PCM, compressed into one sound block
    // at once; recorder thread. The samples are finished with on return.
    virtual void Chunk(const i16* samples, u32 count) = 0;
    // Inserts the whole fragment as one undoable command; GUI thread, when
    // the recorder is destroyed.
    virtual void End() = 0;
};

// Operations in the order they are called: Start, Fill and Advance ..., Stop.
class IFeederPlayShow {
public:
    virtual ~IFeederPlayShow() = default;
    // Prepares playback from the caret; false when there is nothing to play.
    // GUI thread.
    virtual bool Start() = 0;
    // Sets *count to 0 and *format to null, then copies up to `maximum`
    // 16-bit values of one wave format (a stereo pair counts 2) and sets the
    // format (compared by identity) and the count. A count of 0: nothing for
    // now (the end, or a change of format before anything was copied).
    // False at the end of the sound (what was copied before it stays in
    // *count). Player thread.
    virtual bool Fill(const WaveFormatRecord** format, u32* count, i16* buffer, u32 maximum) = 0;
    // The values of one finished buffer were played; player thread.
    virtual void Advance(u32 samples) = 0;
    // Playback ends; GUI thread, once the player thread has ended: no
    // Fill or Advance follows.
    virtual void Stop() = 0;
};
