// The sound side of a sound block: what the player's feeder, the live
// recording display and the wave envelopes of neighbouring blocks ask of it.
#pragma once

#include "win/types.h"

class WaveFormatRecord;

// One companded envelope point: the largest and the smallest value of a run of
// samples.
struct EnvelopePair {
    i8 max = 0;
    i8 min = 0;
};

class ISndBlock {
public:
    // 16-bit values the block decodes to, all channels together.
    virtual i32 GetSampleCount() = 0;
    // Decodes the whole block into buffer (room for GetSampleCount values);
    // *format is the block's wave format, *count the values written. The
    // envelope is rebuilt from these samples when its base is not yet the
    // 16-point array built from samples.
    virtual bool DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) = 0;
    // The same without touching the envelope.
    virtual bool Decode(const WaveFormatRecord** format, i16* buffer, u16* count) = 0;
    // The most values the player's feeder hands to the player in one fill.
    virtual i32 GetMaxSamples() = 0;
    // (max, min) over the whole block, computed when not yet known.
    virtual EnvelopePair GetExtrema() = 0;
    // On the first block of a zoom group: another block's pair joins the
    // group's one point.
    virtual void AddExtremaToGroup(const EnvelopePair* pair) = 0;
    // The previous element when it is a sound block of the same kind.
    virtual ISndBlock* GetPrevBlock() = 0;
    virtual bool HasEnvelopePoints() = 0;
    virtual bool IsGroupIncomplete() = 0;
    // The CELP frame a decoder of its own may decode for the envelope (see
    // EnvelopeDecoder); null for a block that only decodes itself.
    virtual const u16* FrameForEnvelope() const { return nullptr; }
    // Whether the envelope waits for points decoded elsewhere; it is drawn
    // blank until they come.
    virtual bool EnvelopePointsPending() const { return false; }

protected:
    ~ISndBlock() = default;
};
