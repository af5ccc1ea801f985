// The fuzzing harnesses' seed corpora and kept regression inputs.
#include <gtest/gtest.h>

#include "foundation/testsupport/FuzzReplay.h"

// Each harness entry point takes a raw input buffer and its size.
int FuzzMp3Frames(const uint8_t* data, size_t size);
int FuzzMp3Decoder(const uint8_t* data, size_t size);
int FuzzAudioProbe(const uint8_t* data, size_t size);
int FuzzSpeechFrames(const uint8_t* data, size_t size);

TEST(FuzzReplay, AudioReadersTakeEveryKeptInput) {
    const FuzzHarnessCase harnesses[] = {
        {"mp3_frames", FuzzMp3Frames},
        {"mp3_decoder", FuzzMp3Decoder},
        {"audio_probe", FuzzAudioProbe},
        {"speech_frames", FuzzSpeechFrames},
    };
    // A count of zero fails the test, so a harness whose kept inputs cannot be found does not pass
    // unnoticed.
    for (const auto& h : harnesses) EXPECT_GT(ReplayFuzzInputs(h), 0u) << h.reader;
}
