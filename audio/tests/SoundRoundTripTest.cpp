// Recording and playing on the real backends without a sound card: WAVE
// files in and out, and ALSA with no device at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/MixerLines.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "audio/WaveFormatRecord.h"
#include "audio/tests/SoundBoxRecorder.h"
#include "audio/tests/SoundTestDoubles.h"
#include "audio/tests/SpeechFixtures.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/AudioBackend.h"
#include "platform/fileaudio/WavFile.h"

namespace {

class SoundBackend : public ::testing::Test {
protected:
    // Keeps the replaced backend so that TearDown puts it back; TearDown also unsets the variables
    // the tests set.
    void Use(std::unique_ptr<pel::AudioBackend> b) { previous = pel::ReplaceAudioBackend(std::move(b)); }
    void TearDown() override {
        pel::ReplaceAudioBackend(std::move(previous));
        for (const char* v : {"PELMARET_AUDIO_IN", "PELMARET_AUDIO_OUT", "ALSA_CONFIG_PATH"})
            unsetenv(v);
    }
    TempDir dir;
    std::unique_ptr<pel::AudioBackend> previous;
    PotentiometerValue pot;
    PauseDetector detector;
    SoundBoxRecorder boxes;
};

TEST_F(SoundBackend, SpeechThenFourSecondsOfSilenceComesBackWithoutThePause) {
    std::vector<i16> input = LoadRawSpeech("speech_low.raw");
    ASSERT_FALSE(input.empty());
    ASSERT_EQ(input.size() % 240, 0u);
    size_t speechBuffers = input.size() / 240;
    // The quiet samples at the end of the speech count towards the pause.
    size_t trailingQuiet = 0;
    // Counts back from the end until a sample above 512, or through the whole input.
    while (trailingQuiet < input.size() && input[input.size() - 1 - trailingQuiet] <= 512)
        ++trailingQuiet;
    // Four seconds of zeros at 8000 samples a second.
    input.resize(input.size() + 4 * 8000, 0);
    size_t silentHanded = 0;
    // The largest number of silent buffers that keeps trailing quiet plus silence at or below
    // 24000 samples; with 1000 quiet samples at the end this gives 95, since 96 buffers would make
    // 24040.
    while (trailingQuiet + 240 * (silentHanded + 1) <= 24000)
        ++silentHanded;
    // The speech plus those silent buffers; the rest of the silence falls in the pause and is
    // dropped.
    std::vector<i16> expected(input.begin(), input.begin() + (speechBuffers + silentHanded) * 240);
    {
        pel::WavWriter mic;
        ASSERT_TRUE(mic.Open(dir.File("mic.wav"), *EnsureDefaultWaveFormat()->Format(), false));
        ASSERT_TRUE(mic.Append(input.data(), input.size() * 2));
    }
    setenv("PELMARET_AUDIO_IN", dir.File("mic.wav").c_str(), 1);
    setenv("PELMARET_AUDIO_OUT", dir.File("speaker.wav").c_str(), 1);
    Use(pel::MakeFileAudioBackend());
    // Otherwise the first recorded buffer would be dropped and the comparison would be off by one
    // buffer.
    recorderFirstBuffer = false;

    RecordingSink sink;
    ThreadWaveInDevice* r = CreateRecorder(&sink, EnsureDefaultWaveFormat(), &pot, &detector);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->LastResult(), MMSYSERR_NOERROR);
    r->thread.Resume();
    ASSERT_TRUE(r->Start());
    ASSERT_TRUE(sink.WaitChunks(speechBuffers + silentHanded));
    r->Stop();
    delete r;
    std::vector<i16> recorded;
    for (const std::vector<i16>& c : sink.Chunks())
        recorded.insert(recorded.end(), c.begin(), c.end());
    ASSERT_EQ(recorded, expected);

    // Played back as speech blocks of 240 values.
    std::vector<ScriptedFeeder::Part> parts(recorded.size() / 240, {EnsureDefaultWaveFormat(), 240});
    // Replaces ScriptedFeeder's numbered values with the recorded samples, taking as many as each
    // fill counted.
    struct Feeder : ScriptedFeeder {
        Feeder(std::vector<Part> p, const std::vector<i16>& s) : ScriptedFeeder(std::move(p)), samples(s) {}
        bool Fill(const WaveFormatRecord** f, u32* count, i16* buffer, u32 maximum) override {
            bool more = ScriptedFeeder::Fill(f, count, buffer, maximum);
            std::copy(samples.begin() + at, samples.begin() + at + *count, buffer);
            at += *count;
            return more;
        }
        const std::vector<i16>& samples;
        size_t at = 0;
    } feeder(parts, recorded);
    ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot);
    ASSERT_NE(p, nullptr);
    // One Advance per part before the player is deleted, so every block has reached the output
    // file.
    ASSERT_TRUE(feeder.WaitAdvanced(parts.size()));
    delete p;
    pel::WavReader speaker;
    ASSERT_TRUE(speaker.Open(dir.File("speaker.wav")));
    std::vector<i16> played(speaker.DataBytes() / 2);
    ASSERT_EQ(speaker.Read(played.data(), played.size() * 2), static_cast<long>(played.size() * 2));
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SoundBackend, AlsaWithoutACardHasNoDevicesAndSaysSo) {
    // An ALSA configuration holding only a comment defines no card.
    ASSERT_TRUE(WriteWholeFile(dir.File("alsa.conf"), "# no card\n"));
    setenv("ALSA_CONFIG_PATH", dir.File("alsa.conf").c_str(), 1);
    Use(pel::MakeAlsaBackend());
    RecordingSink sink;
    // Neither the recorder nor the player is made, and each says why.
    EXPECT_EQ(CreateRecorder(&sink, EnsureDefaultWaveFormat(), &pot, &detector), nullptr);
    EXPECT_TRUE(sink.Events().empty());
    ScriptedFeeder feeder({{EnsureDefaultWaveFormat(), 240}});
    EXPECT_EQ(CreatePlayer(&feeder, &pot), nullptr);
    // Built directly, the recorder says it too and cannot record.
    auto* r = new ThreadWaveInDevice(&sink, EnsureDefaultWaveFormat(), &pot, &detector);
    EXPECT_NE(r->LastResult(), MMSYSERR_NOERROR);
    delete r;
    std::vector<SoundBoxRecorder::Box> shown = boxes.Shown();
    // One box each: the refused recorder, the refused player and the recorder built directly, in
    // that order.
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].text, "No sound card installed !") << i;
    EXPECT_EQ(shown[0].caption, "Recorder");
    EXPECT_EQ(shown[1].caption, "Player");
    EXPECT_EQ(shown[2].caption, "Recorder");
    MixerDevice mixer;
    EXPECT_EQ(mixer.status, 1u);
}

}  // namespace
