// The process-wide block of the playback codec (decompression only), the
// recording codec (compression only) and the MP3 decoder. Start-up builds it
// once, in that order, and publishes it through codecSet; nothing destroys it.
#pragma once

#include "audio/Codec_LP48_9sh.h"
#include "audio/Mp3Decoder.h"

class CodecSet {
public:
    CodecSet() = default;
    CodecSet(const CodecSet&) = delete;
    CodecSet& operator=(const CodecSet&) = delete;

    IAudioDecompr* PlaybackDecompr() { return &playback; }
    IAudioCompr* RecordCompr() { return &recording; }
    ::Mp3Decoder* Mp3Decoder() { return &mp3Decoder; }

private:
    Codec_LP48_9sh playback;
    Codec_LP48_9sh recording;
    ::Mp3Decoder mp3Decoder;
};

// Set by start-up once all three are built; null before.
extern CodecSet* codecSet;
