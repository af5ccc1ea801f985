// WAVE files as the microphone and as the loudspeaker, and the reader's
// refusal of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <numeric>

#include "foundation/testsupport/TempDir.h"
#include "platform/core/AudioBackend.h"
#include "platform/fileaudio/WavFile.h"
#include "platform/tests/WaveTestSupport.h"
#include "win/mmsystem.h"

namespace {

using pel::WavReader;
using pel::WavWriter;

// Little-endian encodings, the byte order of RIFF fields; each char(v >> k) keeps one byte, lowest
// first.
std::string Le32(u32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(u16 v) { return std::string{char(v), char(v >> 8)}; }

// A WAVE file built by hand, so that its fields can be damaged one by one.
std::string WaveBytes(u16 tag, u16 channels, u32 rate, const std::string& data, u32 dataLength, bool withFormat = true) {
    // The 16-byte PCM format body: tag, channels, rate, then bytes a second as rate*channels*2 and
    // block align as channels*2 for 16-bit samples, then 16 bits a sample. For 8000 Hz mono this
    // gives 16000 and 2.
    std::string fmt = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * channels * 2) + Le16(channels * 2) + Le16(16);
    std::string body = "WAVE";
    if (withFormat)
        body += "fmt " + Le32(16) + fmt;
    body += "LIST" + Le32(3) + "abc" + std::string(1, '\0');  // an odd chunk with its pad byte
    // dataLength is written as given, not taken from data.size(), so a case can claim more bytes
    // than follow, or an odd count.
    body += "data" + Le32(dataLength) + data;
    // The RIFF size counts everything after the size field itself, from "WAVE" on.
    return "RIFF" + Le32(static_cast<u32>(body.size())) + body;
}

// Whether this process has the file open.
bool HeldOpen(const std::string& path) {
    // canonical resolves the path to the absolute form that the links under /proc/self/fd name, so
    // the two compare equal. It throws if the file does not exist.
    const std::filesystem::path file = std::filesystem::canonical(path);
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        // An entry whose link cannot be read gives an empty path and an error code rather than an
        // exception, and so never matches.
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) == file)
            return true;
    }
    return false;
}

// Reinterprets the samples as raw bytes in host order, two bytes each.
std::string Samples(std::vector<i16> s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); }

TEST(WavFile, ReadsWhatItWroteAndRefusesDamagedFiles) {
    TempDir dir;
    std::vector<i16> ramp(1000);
    // The ramp runs from -500 to 499, so negative and positive samples both make the round trip.
    std::iota(ramp.begin(), ramp.end(), -500);
    {
        WavWriter w;
        // false means the file is written anew rather than appended to, as the next test shows.
        ASSERT_TRUE(w.Open(dir.File("a.wav"), Pcm(8000, 1), false));
        // Append counts bytes: 600 samples are 1200 bytes, and the two appends give 2000 bytes.
        ASSERT_TRUE(w.Append(ramp.data(), 600 * 2));
        ASSERT_TRUE(w.Append(ramp.data() + 600, 400 * 2));
    }
    WavReader r;
    ASSERT_TRUE(r.Open(dir.File("a.wav")));
    EXPECT_EQ(r.Format().nSamplesPerSec, 8000u);
    // The count is read once the writer has left its scope, and it is the sum of both appends.
    EXPECT_EQ(r.DataBytes(), 2000u);
    std::vector<i16> back(1000);
    // Read also takes a byte count; 1 byte holds no 2-byte frame, so it answers -1 without using
    // the file up.
    EXPECT_EQ(r.Read(back.data(), 1), -1);  // no room for a frame: the file stays
    // 1200 bytes fill the first 600 samples; the next call asks for 2000 but gets only the 800
    // bytes left.
    EXPECT_EQ(r.Read(back.data(), 1200), 1200);
    EXPECT_EQ(r.Read(back.data() + 600, 2000), 800);
    EXPECT_EQ(back, ramp);
    // All data has been read but nothing past its end yet, so the file is still open.
    EXPECT_TRUE(HeldOpen(dir.File("a.wav")));
    // Used up, the reader lets the file go, and stays at its end.
    EXPECT_EQ(r.Read(back.data(), 2000), -1);
    EXPECT_FALSE(HeldOpen(dir.File("a.wav")));
    EXPECT_EQ(r.Read(back.data(), 2000), -1);

    std::string good = Samples({1, 2, 3, 4});
    // Each case gives the bytes written, whether Open succeeds, and the DataBytes it then reports.
    // A refused file reports 0. The odd length of 9 keeps 8 bytes, four whole 2-byte frames. The
    // truncated case keeps only the first 20 bytes.
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
        u32 dataBytes;
    } cases[] = {
        {"whole", WaveBytes(1, 1, 8000, good, 8), true, 8},
        {"odd data length keeps whole frames", WaveBytes(1, 1, 8000, good + "x", 9), true, 8},
        {"data runs past the end", WaveBytes(1, 1, 8000, good, 800), false, 0},
        {"not PCM", WaveBytes(0x55, 1, 8000, good, 8), false, 0},
        {"no format chunk", WaveBytes(1, 1, 8000, good, 8, false), false, 0},
        {"truncated header", WaveBytes(1, 1, 8000, good, 8).substr(0, 20), false, 0},
        {"not RIFF", "RIFX" + WaveBytes(1, 1, 8000, good, 8).substr(4), false, 0},
        {"empty", "", false, 0},
    };
    // Every case overwrites c.wav and uses a fresh reader, so nothing carries from one case into
    // the next.
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(dir.File("c.wav"), c.bytes));
        WavReader cr;
        EXPECT_EQ(cr.Open(dir.File("c.wav")), c.opens) << c.what;
        EXPECT_EQ(cr.DataBytes(), c.dataBytes) << c.what;
    }
    WavReader missing;
    // A file that does not exist fails to open.
    EXPECT_FALSE(missing.Open(dir.File("none.wav")));
}

TEST(WavFile, AppendsOnlyToAFileOfTheSameFormat) {
    TempDir dir;
    i16 a[2] = {1, 2}, b[2] = {3, 4};
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(dir.File("o.wav"), Pcm(8000, 1), false));
        ASSERT_TRUE(w.Append(a, sizeof a));
    }
    {
        WavWriter w;
        // With the same format and true, the second writer appends, so the data grows to 8 bytes,
        // two samples from each writer.
        ASSERT_TRUE(w.Open(dir.File("o.wav"), Pcm(8000, 1), true));
        ASSERT_TRUE(w.Append(b, sizeof b));
    }
    WavReader r;
    ASSERT_TRUE(r.Open(dir.File("o.wav")));
    EXPECT_EQ(r.DataBytes(), 8u);
    {
        WavWriter w;  // another format starts the file anew
        // 44100 Hz stereo differs from the file's 8000 Hz mono, so the file holds only the 4 bytes
        // written now, one stereo frame.
        ASSERT_TRUE(w.Open(dir.File("o.wav"), Pcm(44100, 2), true));
        ASSERT_TRUE(w.Append(a, sizeof a));
    }
    WavReader r2;
    ASSERT_TRUE(r2.Open(dir.File("o.wav")));
    EXPECT_EQ(r2.Format().nSamplesPerSec, 44100u);
    EXPECT_EQ(r2.DataBytes(), 4u);
}

// Installs the file backend with the two variables for one test.
class FileBackend : public ::testing::Test {
protected:
    // Points the input and output at files in the test's own folder. The backend reads these
    // variables when devices are counted and opened, as the tests that change them later show.
    // ReplaceAudioBackend hands back the backend it replaced, kept for TearDown.
    void SetUp() override {
        setenv("PELMARET_AUDIO_IN", dir.File("mic.wav").c_str(), 1);
        setenv("PELMARET_AUDIO_OUT", dir.File("out.wav").c_str(), 1);
        previous = pel::ReplaceAudioBackend(pel::MakeFileAudioBackend());
    }
    // Puts the previous backend back so later tests run against it, then clears both variables.
    void TearDown() override {
        pel::ReplaceAudioBackend(std::move(previous));
        unsetenv("PELMARET_AUDIO_IN");
        unsetenv("PELMARET_AUDIO_OUT");
    }
    TempDir dir;
    std::unique_ptr<pel::AudioBackend> previous;
};

TEST_F(FileBackend, RecordsTheInputFileAndPlaysIntoTheOutputFile) {
    // The values run from -3000 to 5393, all within i16.
    std::vector<i16> speech(1200);
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<i16>(i * 7 - 3000);
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(dir.File("mic.wav"), Pcm(8000, 1), false));
        ASSERT_TRUE(w.Append(speech.data(), speech.size() * 2));
    }
    // With both variables set and the input file present, there is one device each way.
    ASSERT_EQ(waveInGetNumDevs(), 1u);
    ASSERT_EQ(waveOutGetNumDevs(), 1u);
    WAVEFORMATEX f = Pcm(8000, 1);
    ReturnedBuffers in;
    HWAVEIN hin = nullptr;
    // Returned buffers come to ReturnedBuffers through its callback, and its WaitFor calls below
    // wait for a count of them.
    ASSERT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, in.Callback(), in.Instance(), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // Five buffers of 240 samples hold 1200 samples, exactly the file's speech, so one pass
    // records all of it.
    std::vector<std::vector<i16>> bufs(5, std::vector<i16>(240));
    std::vector<WAVEHDR> hdrs(5);
    for (size_t i = 0; i < 5; ++i) {
        // 480 is the buffer length in bytes, 240 samples of two bytes.
        hdrs[i] = WAVEHDR{reinterpret_cast<LPSTR>(bufs[i].data()), 480, 0, 0, 0, 0, nullptr, 0};
        waveInPrepareHeader(hin, &hdrs[i], sizeof(WAVEHDR));
        waveInAddBuffer(hin, &hdrs[i], sizeof(WAVEHDR));
    }
    waveInStart(hin);
    ASSERT_TRUE(in.WaitFor(5));
    std::vector<i16> recorded;
    for (size_t i = 0; i < 5; ++i)
        recorded.insert(recorded.end(), bufs[i].begin(), bufs[i].begin() + hdrs[i].dwBytesRecorded / 2);
    EXPECT_EQ(recorded, speech);
    // The reset returns any buffer still queued before the headers are unprepared and the device
    // closed.
    waveInReset(hin);
    for (WAVEHDR& h : hdrs)
        waveInUnprepareHeader(hin, &h, sizeof h);
    ASSERT_EQ(waveInClose(hin), MMSYSERR_NOERROR);

    ReturnedBuffers out;
    HWAVEOUT hout = nullptr;
    ASSERT_EQ(waveOutOpen(&hout, 0, &f, out.Callback(), out.Instance(), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    for (size_t i = 0; i < 5; ++i) {
        // Each buffer is played with the length it recorded. The flags left by recording are
        // cleared so the headers start fresh for output.
        hdrs[i].dwBufferLength = hdrs[i].dwBytesRecorded;
        hdrs[i].dwFlags = 0;
        waveOutPrepareHeader(hout, &hdrs[i], sizeof(WAVEHDR));
        waveOutWrite(hout, &hdrs[i], sizeof(WAVEHDR));
    }
    ASSERT_TRUE(out.WaitFor(5));
    for (WAVEHDR& h : hdrs)
        EXPECT_EQ(waveOutUnprepareHeader(hout, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(hout), MMSYSERR_NOERROR);
    WavReader played;
    ASSERT_TRUE(played.Open(dir.File("out.wav")));
    std::vector<i16> back(speech.size());
    // Read answers the bytes read, so all 2400 bytes must come back.
    EXPECT_EQ(played.Read(back.data(), back.size() * 2), static_cast<long>(back.size() * 2));
    EXPECT_EQ(back, speech);
}

TEST_F(FileBackend, MissingOrUnsuitableFilesGiveNoDeviceOrAFailedOpen) {
    WAVEFORMATEX f = Pcm(8000, 1);
    HWAVEIN hin = nullptr;
    // Without mic.wav, opening the input fails as if no driver were present.
    EXPECT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);  // no such file
    // "RIFF...." is 8 bytes, too short to be a WAVE file.
    ASSERT_TRUE(WriteWholeFile(dir.File("mic.wav"), "RIFF...."));
    EXPECT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);  // damaged
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(dir.File("mic.wav"), Pcm(22050, 2), false));
    }
    // A valid file at 22050 Hz stereo cannot serve the 8000 Hz mono request, so the open answers
    // WAVERR_BADFORMAT and hin stays null.
    EXPECT_EQ(waveInOpen(&hin, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    EXPECT_EQ(hin, nullptr);
    // The output file cannot be created inside a folder that does not exist, so opening the output
    // fails.
    setenv("PELMARET_AUDIO_OUT", dir.File("no/such/folder/out.wav").c_str(), 1);
    HWAVEOUT hout = nullptr;
    EXPECT_EQ(waveOutOpen(&hout, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    unsetenv("PELMARET_AUDIO_IN");
    unsetenv("PELMARET_AUDIO_OUT");
    // With neither variable set, there is no wave device in either direction.
    EXPECT_EQ(waveInGetNumDevs(), 0u);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    // The device's mixer stays, as a card's does without its streams.
    EXPECT_EQ(mixerGetNumDevs(), 1u);
}

}  // namespace

namespace {

// Bytes of sound data in a WAVE file as it stands now (0 before it exists).
u32 FileDataBytes(const std::string& path) {
    WavReader r;
    return r.Open(path) ? r.DataBytes() : 0;
}

}  // namespace

// The output file plays like a card: it grows no faster than the sample rate,
// a playback lasts as long as its sound, and a reset keeps out of the file
// what had not been heard yet.
TEST_F(FileBackend, PlaysIntoTheOutputFileAtTheSampleRate) {
    // With this variable unset, the backend must keep to the sample rate, which this test
    // measures. The end of the test sets it back to "0".
    unsetenv("PELMARET_AUDIO_PACE");
    using Clock = std::chrono::steady_clock;
    const WAVEFORMATEX f = Pcm(8000, 1);  // 16000 bytes a second
    constexpr int kBuffers = 10;
    // 320 samples at 8000 Hz are 40 ms, so ten buffers are 400 ms.
    constexpr u32 kSamples = 320;  // 40 ms each, 400 ms in all
    std::vector<std::vector<i16>> data(kBuffers, std::vector<i16>(kSamples));
    for (int b = 0; b < kBuffers; ++b)
        for (u32 i = 0; i < kSamples; ++i)
            data[static_cast<size_t>(b)][i] = static_cast<i16>(b * 1000 + static_cast<int>(i));
    // Converts through microseconds to get fractional milliseconds.
    auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 1000.0; };

    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset after the first buffer" : "played to the end");
        // The file is removed so each pass starts with no data.
        std::remove(dir.File("out.wav").c_str());
        ReturnedBuffers out;
        HWAVEOUT hout = nullptr;
        WAVEFORMATEX format = f;
        ASSERT_EQ(waveOutOpen(&hout, 0, &format, out.Callback(), out.Instance(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
        std::vector<WAVEHDR> hdrs(kBuffers);
        // The clock starts before the first write, so every time measured below is at least as
        // long as the backend has had to play.
        const Clock::time_point start = Clock::now();
        for (int b = 0; b < kBuffers; ++b) {
            hdrs[static_cast<size_t>(b)] =
                WAVEHDR{reinterpret_cast<LPSTR>(data[static_cast<size_t>(b)].data()), kSamples * 2, 0, 0, 0, 0, nullptr, 0};
            waveOutPrepareHeader(hout, &hdrs[static_cast<size_t>(b)], sizeof(WAVEHDR));
            waveOutWrite(hout, &hdrs[static_cast<size_t>(b)], sizeof(WAVEHDR));
        }
        ASSERT_TRUE(out.WaitFor(1));
        // One buffer is done only once heard; the file holds no more than
        // the time since the start can have played.
        const u32 early = FileDataBytes(dir.File("out.wav"));
        const double earlyMs = ms(Clock::now() - start);
        EXPECT_GE(earlyMs, 40.0);
        // 16000 bytes a second is 16 bytes a millisecond, and the +2 allows one sample of slack.
        // At 45 ms, for example, the file may hold at most 722 bytes.
        EXPECT_LE(early, earlyMs * 16 + 2);
        double resetMs = 0;
        if (reset) {
            // Reset comes once the first buffer is back; the later buffers are still to be
            // returned, unheard.
            waveOutReset(hout);
            resetMs = ms(Clock::now() - start);
        }
        // Even after a reset all ten headers must come back, hence the wait for kBuffers.
        ASSERT_TRUE(out.WaitFor(kBuffers));
        const double allMs = ms(Clock::now() - start);
        for (WAVEHDR& h : hdrs)
            EXPECT_EQ(waveOutUnprepareHeader(hout, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutClose(hout), MMSYSERR_NOERROR);

        std::vector<i16> expected;
        for (const auto& d : data)
            expected.insert(expected.end(), d.begin(), d.end());
        WavReader played;
        ASSERT_TRUE(played.Open(dir.File("out.wav")));
        // The size comes from the file itself, since after a reset it holds fewer than the 3200
        // samples written.
        std::vector<i16> back(played.DataBytes() / 2);
        // Read is called only when the file holds some data.
        if (!back.empty()) {
            ASSERT_EQ(played.Read(back.data(), back.size() * 2), static_cast<long>(back.size() * 2));
        }
        if (reset) {
            // What was heard before the reset (what the time until then
            // can have played, and at most the buffer being heard), and
            // nothing after it.
            EXPECT_GE(back.size(), kSamples);
            // The bytes kept must fit in what resetMs could have played plus one whole 640-byte
            // buffer, the one being heard.
            EXPECT_LE(back.size() * 2, resetMs * 16 + kSamples * 2);
            // What was kept is a prefix of the expected sound, so nothing was skipped or
            // reordered.
            EXPECT_TRUE(std::equal(back.begin(), back.end(), expected.begin()));
        } else {
            // Played to the end, the ten buffers cannot all be back before their 400 ms.
            EXPECT_GE(allMs, 400.0);
            EXPECT_EQ(back, expected);
        }
    }
    setenv("PELMARET_AUDIO_PACE", "0", 1);
}

namespace {

HMIXEROBJ Obj(HMIXER h) { return reinterpret_cast<HMIXEROBJ>(h); }

// The id of the control of that type on the line of that component type.
DWORD ControlOf(HMIXER h, DWORD component, DWORD type) {
    // Looking up the line by component type fills in dwLineID, and that line's controls are then
    // asked for the one of the given type. cbStruct is set on each struct for the calls to accept
    // it.
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = component;
    EXPECT_EQ(mixerGetLineInfoA(Obj(h), &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA query{};
    query.cbStruct = sizeof query;
    query.dwLineID = line.dwLineID;
    query.dwControlType = type;
    // ONEBYTYPE asks for exactly one control, so a single MIXERCONTROLA is enough.
    query.cControls = 1;
    query.cbmxctrl = sizeof control;
    query.pamxctrl = &control;
    EXPECT_EQ(mixerGetLineControlsA(Obj(h), &query, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
    // If a lookup fails, the EXPECT records it and the id stays 0 from value-initialization.
    return control.dwControlID;
}

std::vector<DWORD> Values(HMIXER h, DWORD id) {
    // One DWORD value per channel, left then right; cbDetails is the size of one.
    std::vector<DWORD> v(2);
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = id;
    d.cChannels = 2;
    d.cbDetails = sizeof(DWORD);
    d.paDetails = v.data();
    EXPECT_EQ(mixerGetControlDetailsA(Obj(h), &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    return v;
}

// v is taken by value because paDetails needs a non-const pointer.
void SetValues(HMIXER h, DWORD id, std::vector<DWORD> v) {
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = id;
    d.cChannels = 2;
    d.cbDetails = sizeof(DWORD);
    d.paDetails = v.data();
    EXPECT_EQ(mixerSetControlDetails(Obj(h), &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
}

// Plays the samples in one buffer and answers what the output file got.
std::vector<i16> PlayedThrough(const std::string& out, const std::vector<i16>& samples, WORD channels) {
    // The file is removed so it holds only this playback.
    std::remove(out.c_str());
    WAVEFORMATEX f = Pcm(8000, channels);
    ReturnedBuffers done;
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, 0, &f, done.Callback(), done.Instance(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    std::vector<i16> data = samples;
    // The samples are copied because the header's lpData needs a non-const pointer, which the
    // const reference cannot give.
    WAVEHDR hdr{reinterpret_cast<LPSTR>(data.data()), static_cast<DWORD>(data.size() * 2), 0, 0, 0, 0, nullptr, 0};
    waveOutPrepareHeader(h, &hdr, sizeof hdr);
    waveOutWrite(h, &hdr, sizeof hdr);
    // The file is read only after the buffer is back and the device is closed.
    EXPECT_TRUE(done.WaitFor(1));
    waveOutUnprepareHeader(h, &hdr, sizeof hdr);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    WavReader r;
    EXPECT_TRUE(r.Open(out));
    std::vector<i16> back(r.DataBytes() / 2);
    if (!back.empty())
        r.Read(back.data(), back.size() * 2);
    return back;
}

}  // namespace

// The file device has a mixer like a card's: speakers and the wave-out line
// with their volumes, starting at the top, and what is played into the file
// is as loud as both volumes let it be.
TEST_F(FileBackend, TheMixersVolumeScalesWhatIsPlayedIntoTheFile) {
    ASSERT_EQ(mixerGetNumDevs(), 1u);
    HMIXER h = nullptr;
    // Device 0, with no callback.
    ASSERT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);
    const DWORD master = ControlOf(h, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const DWORD masterMute = ControlOf(h, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE);
    const DWORD pcm = ControlOf(h, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Every volume starts at 65535, the top, on both channels, with mute off. The test sets master
    // back to the top at its end so that later openings in this process find it there again.
    EXPECT_EQ(Values(h, master), (std::vector<DWORD>{65535, 65535}));
    EXPECT_EQ(Values(h, pcm), (std::vector<DWORD>{65535, 65535}));
    EXPECT_EQ(Values(h, masterMute), (std::vector<DWORD>{0, 0}));

    const std::vector<i16> sound = {0, 1, -1, 1000, -1000, 32767, -32768, 12345};
    // What a sample becomes: scaled by both volumes, rounded to the nearest.
    auto scaled = [](i16 s, double left) { return static_cast<i16>(std::lround(s * left)); };
    // Each case gives the master, wave-out and mute values and the factor for each channel; for
    // mono, right is unused. With the wave-out line at a half the factor is 32768/65535, about
    // 0.5000076, so 1 stays 1 and 12345 becomes lround(6172.59) = 6173.
    struct Case {
        const char* what;
        std::vector<DWORD> master, pcm, mute;
        WORD channels;
        double left, right;  // the factor of each channel
    } cases[] = {
        {"at the top", {65535, 65535}, {65535, 65535}, {0, 0}, 1, 1.0, 1.0},
        {"the wave-out line at a half", {65535, 65535}, {32768, 32768}, {0, 0}, 1, 32768 / 65535.0, 0},
        {"both lines at a half", {32768, 32768}, {32768, 32768}, {0, 0}, 1, (32768 / 65535.0) * (32768 / 65535.0), 0},
        {"at the bottom", {0, 0}, {65535, 65535}, {0, 0}, 1, 0.0, 0},
        {"muted", {65535, 65535}, {65535, 65535}, {1, 1}, 1, 0.0, 0},
        {"stereo, each channel its own", {65535, 16384}, {65535, 65535}, {0, 0}, 2, 1.0, 16384 / 65535.0},
    };
    // All three controls are set before each playback, so a mute left on by one case is cleared by
    // the next case's {0, 0}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetValues(h, master, c.master);
        SetValues(h, pcm, c.pcm);
        SetValues(h, masterMute, c.mute);
        std::vector<i16> expected;
        for (size_t i = 0; i < sound.size(); ++i)
            expected.push_back(scaled(sound[i], c.channels == 2 && i % 2 ? c.right : c.left));
        EXPECT_EQ(PlayedThrough(dir.File("out.wav"), sound, c.channels), expected);
    }
    ASSERT_EQ(mixerClose(h), MMSYSERR_NOERROR);
    // The volume set stays for the next opening.
    ASSERT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);
    // The last case left master at 65535 and 16384, which the reopened mixer still reports. It is
    // then put back to the top so later tests play at full volume.
    EXPECT_EQ(Values(h, master), (std::vector<DWORD>{65535, 16384}));
    SetValues(h, master, {65535, 65535});
    ASSERT_EQ(mixerClose(h), MMSYSERR_NOERROR);
}

// The microphone file records like a card: its samples come no faster than
// the sample rate, and all of them in order.
TEST_F(FileBackend, RecordsTheInputFileAtTheSampleRate) {
    // As in the playback test, the unset variable makes the backend keep to the sample rate, and
    // the end of the test sets it back to "0".
    unsetenv("PELMARET_AUDIO_PACE");
    using Clock = std::chrono::steady_clock;
    constexpr int kBuffers = 8;
    // 400 samples at 8000 Hz are 50 ms, and eight buffers take the file's 3200 samples.
    constexpr u32 kSamples = 400;  // 50 ms each, 400 ms in all
    std::vector<i16> speech(kBuffers * kSamples);
    // The values run from -7000 to 8995, all within i16.
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<i16>(i * 5 - 7000);
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(dir.File("mic.wav"), Pcm(8000, 1), false));
        ASSERT_TRUE(w.Append(speech.data(), speech.size() * 2));
    }
    WAVEFORMATEX f = Pcm(8000, 1);
    ReturnedBuffers in;
    HWAVEIN h = nullptr;
    ASSERT_EQ(waveInOpen(&h, WAVE_MAPPER, &f, in.Callback(), in.Instance(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    std::vector<std::vector<i16>> bufs(kBuffers, std::vector<i16>(kSamples));
    std::vector<WAVEHDR> hdrs(kBuffers);
    for (size_t i = 0; i < kBuffers; ++i) {
        hdrs[i] = WAVEHDR{reinterpret_cast<LPSTR>(bufs[i].data()), kSamples * 2, 0, 0, 0, 0, nullptr, 0};
        waveInPrepareHeader(h, &hdrs[i], sizeof(WAVEHDR));
        waveInAddBuffer(h, &hdrs[i], sizeof(WAVEHDR));
    }
    // The clock starts just before waveInStart, the point from which the buffers below are timed.
    const Clock::time_point start = Clock::now();
    waveInStart(h);
    ASSERT_TRUE(in.WaitFor(1));
    const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_TRUE(in.WaitFor(kBuffers));
    const auto all = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // A buffer of 50 ms is full no sooner than 50 ms after the start, all
    // of them no sooner than 400 ms after it.
    EXPECT_GE(first, 49);
    EXPECT_GE(all, 399);
    std::vector<i16> recorded;
    for (size_t i = 0; i < kBuffers; ++i)
        recorded.insert(recorded.end(), bufs[i].begin(), bufs[i].begin() + hdrs[i].dwBytesRecorded / 2);
    EXPECT_EQ(recorded, speech);
    // Reset, then unprepare, then close, in the same order as the first recording test.
    waveInReset(h);
    for (WAVEHDR& hdr : hdrs)
        waveInUnprepareHeader(h, &hdr, sizeof hdr);
    EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
    setenv("PELMARET_AUDIO_PACE", "0", 1);
}
