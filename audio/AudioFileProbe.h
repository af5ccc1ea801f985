// AudioFileInfo: examines a WAV or MP3 file before it is imported. It finds
// the first thing it recognises (an ID3v2 tag, which it skips; a RIFF WAVE
// header; a WAVE format chunk; an MPEG audio Layer III frame header), checks
// that MPEG frames chain, reads the ID3v1 tag at the end of the file into
// (name, value) texts or the WAVE format chunk, and leaves the stream at the
// data position. For MPEG audio that is the first frame's header, so that the
// import reads every frame and no tag byte.
#pragma once

#include "audio/WaveFormatRecord.h"
#include "foundation/ByteStreams.h"

struct AudioTag {
    char* name;
    char* value;
};

class AudioFileInfo {
public:
    enum Kind : u32 { kNothing = 0, kMpegAudio = 1, kRiffWave = 2 };

    // Every field empty, then the probe.
    explicit AudioFileInfo(IStreamRead& stream);
    ~AudioFileInfo();
    AudioFileInfo(const AudioFileInfo&) = delete;
    AudioFileInfo& operator=(const AudioFileInfo&) = delete;

    // Appends copies of both texts unless a tag of that name (compared
    // without case) exists; true when added.
    bool AddTag(const char* name, const char* value);
    // Writes each tag as a line "name value" to the debug log; false when
    // there are none.
    bool DumpTags();
    // Number of tags (the array ends with a pair of nulls).
    u32 TagCount() const { return tagCount_; }

    WaveFormatRecord* format = nullptr;
    u32 kind = kNothing;
    u64 dataPosition = 0;
    AudioTag* tags = nullptr;
    u32 probed = 0;
    i32 frequency = 0;
    i32 channels = 0;

private:
    void Probe(IStreamRead& stream);
    bool ProbeMpeg(IStreamRead& stream, const u8* window, u64 headerOffset);
    bool ProbeWave(IStreamRead& stream);
    void ReadId3v1(IStreamRead& stream);

    u32 tagCount_ = 0;
};

// The Layer III frame header check of the probe: the frame's size in bytes
// (header included), or -1. Channels and frequency go to the caller when asked.
i32 Mp3LayerIIIFrameSize(const u8* header, i32* channels, i32* frequency);
