// The ALSA backend without a sound card: alsa-lib's file plug-in over a null
// device, from a configuration the test writes, records from a raw file and
// plays into one; a configuration without a device gives no devices.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "foundation/testsupport/TempDir.h"
#include "platform/core/AudioBackend.h"
#include "platform/tests/WaveTestSupport.h"
#include "win/mmsystem.h"

namespace {

// Each test writes its own alsa.conf into a temporary folder, installs the ALSA backend over it,
// and TearDown puts back the backend that was there before.
class Alsa : public ::testing::Test {
protected:
    // Points alsa-lib at a configuration of our own and installs the backend.
    void UseConfig(const std::string& text) {
        ASSERT_TRUE(WriteWholeFile(dir.File("alsa.conf"), text));
        setenv("ALSA_CONFIG_PATH", dir.File("alsa.conf").c_str(), 1);
        // Only the first call swaps backends, so the original backend stays in previous even if
        // UseConfig runs twice.
        if (!previous)
            previous = pel::ReplaceAudioBackend(pel::MakeAlsaBackend());
    }
    void TearDown() override {
        if (previous)
            pel::ReplaceAudioBackend(std::move(previous));
        // The variable is cleared so later tests in the process do not read this folder's
        // configuration.
        unsetenv("ALSA_CONFIG_PATH");
    }
    std::string FilePlugin() {
        // The default PCM is the file plug-in over a null slave: played samples go into out.raw,
        // recorded ones come from in.raw, and the raw format means neither file has a header.
        return "pcm.default {\n type file\n slave.pcm { type null }\n file \"" + dir.File("out.raw") +
               "\"\n infile \"" + dir.File("in.raw") + "\"\n format \"raw\"\n}\n";
    }
    TempDir dir;
    std::unique_ptr<pel::AudioBackend> previous;
};

TEST_F(Alsa, RecordsFromTheInputFileAndPlaysIntoTheOutputFile) {
    // 1440 samples make three buffers of 480 16-bit samples, which is 960 bytes each and the 960
    // given to every header.
    std::vector<i16> speech(480 * 3);
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<i16>(i * 13 - 9000);
    ASSERT_TRUE(WriteWholeFile(dir.File("in.raw"), std::string(reinterpret_cast<const char*>(speech.data()),
                                                              speech.size() * 2)));
    UseConfig(FilePlugin());
    ASSERT_EQ(waveInGetNumDevs(), 1u);
    ASSERT_EQ(waveOutGetNumDevs(), 1u);

    WAVEFORMATEX f = Pcm(8000, 1);
    ReturnedBuffers in;
    HWAVEIN hin = nullptr;
    ASSERT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, in.Callback(), in.Instance(), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    std::vector<i16> recorded(speech.size());
    WAVEHDR hdrs[3];
    for (int i = 0; i < 3; ++i) {
        // Buffer i starts at sample i * 480, so the three buffers fill recorded end to end in
        // order.
        hdrs[i] = WAVEHDR{reinterpret_cast<LPSTR>(recorded.data() + i * 480), 960, 0, 0, 0, 0, nullptr, 0};
        waveInPrepareHeader(hin, &hdrs[i], sizeof(WAVEHDR));
        waveInAddBuffer(hin, &hdrs[i], sizeof(WAVEHDR));
    }
    ASSERT_EQ(waveInStart(hin), MMSYSERR_NOERROR);
    ASSERT_TRUE(in.WaitFor(3));
    EXPECT_EQ(recorded, speech);
    waveInReset(hin);
    for (WAVEHDR& h : hdrs)
        waveInUnprepareHeader(hin, &h, sizeof h);
    ASSERT_EQ(waveInClose(hin), MMSYSERR_NOERROR);

    ReturnedBuffers out;
    HWAVEOUT hout = nullptr;
    ASSERT_EQ(waveOutOpen(&hout, 0, &f, out.Callback(), out.Instance(), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    for (WAVEHDR& h : hdrs) {
        // Recording left its flags on the headers, so they are cleared before the same headers are
        // prepared again for playback.
        h.dwFlags = 0;
        waveOutPrepareHeader(hout, &h, sizeof h);
        waveOutWrite(hout, &h, sizeof h);
    }
    ASSERT_TRUE(out.WaitFor(3));
    for (WAVEHDR& h : hdrs)
        EXPECT_EQ(waveOutUnprepareHeader(hout, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(hout), MMSYSERR_NOERROR);
    std::string played = ReadWholeFile(dir.File("out.raw"));
    // The output file holds exactly the played bytes, 1440 * 2 = 2880.
    ASSERT_EQ(played.size(), speech.size() * 2);
    EXPECT_EQ(0, std::memcmp(played.data(), speech.data(), played.size()));
}

TEST_F(Alsa, WithoutADeviceThereAreNoDevicesAndOpensFail) {
    // A configuration with only a comment defines no PCM, so there is nothing to count or open.
    UseConfig("# no devices\n");
    EXPECT_EQ(waveInGetNumDevs(), 0u);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    WAVEFORMATEX f = Pcm(8000, 1);
    HWAVEIN hin = nullptr;
    EXPECT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    HMIXER mixer = nullptr;
    EXPECT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
}

}  // namespace
