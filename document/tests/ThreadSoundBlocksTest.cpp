// The player thread decodes sound blocks (rebuilding their envelopes) while
// the GUI thread lays them out at changing zooms and paints them, and a
// sound import runs while another thread decodes under documentLock. Run
// under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "SoundBlockTestSupport.h"
#include "audio/DataStreamForCAF.h"
#include "document/CharStyleStack.h"
#include "document/FileQK.h"
#include "document/SoundDecoderLock.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/TempDir.h"

namespace {

class ThreadSoundBlocks : public SoundBlockTest {
protected:
    void SetUp() override {
        SoundBlockTest::SetUp();
        documentLock = &lock;
    }
    void TearDown() override {
        documentLock = nullptr;
        SoundBlockTest::TearDown();
    }
    CriticalSection lock;

    static std::string Mp3File() {
        const auto path =
            std::filesystem::path(__FILE__).parent_path() / "../../audio/tests/data/sine440-22k-mono.mp3";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Appends the MP3 file's frames as blocks read back from their records
    // at the given style (as a file holds them), so that a decode rebuilds
    // their envelopes; returns how many.
    int AppendMp3Blocks(DataQK& d, const std::string& mp3, const CharStyle& style) {
        const u8 index = EnsureWaveFormatTable()->FindOrAdd(WaveFormatRecord(1, 2, 22050, 88200, 4, 16, 0));
        DataStreamForCAF stream(reinterpret_cast<const u8*>(mp3.data()), u32(mp3.size()));
        {
            CriticalSectionGuard decoder(SoundDecoderLock());
            EXPECT_TRUE(codecSet->Mp3Decoder()->OpenStream(&stream));
        }
        int n = 0;
        while (BlQK_MP3* fresh = BlQK_MP3::FromNextFrame(&stream, index, nullptr)) {
            fresh->ApplyDisplayStyle(&style);
            const std::string record = Record(fresh);
            delete fresh;
            FileBinRdMem r(record.data() + 1, static_cast<u32>(record.size() - 1));
            d.Append(BlQK_MP3::ReadRecord(r, &d));
            ++n;
        }
        return n;
    }
};

BlQKSound* Sound(BlQK* e) { return static_cast<BlQKSound*>(e); }

// Samples one decode of the block gives: 240 for LP48, 1152 (576 stereo
// pairs) for these MPEG 2 frames.
u16 ExpectedSamples(BlQK* e) { return e->GetTypeCode() == BlQKType::kMp3 ? 1152 : 240; }

TEST_F(ThreadSoundBlocks, DecodingWhilePaintingEnvelopes) {
    // MP3 and LP48 blocks as read from a file at level 2: four points each,
    // so the first decode of each replaces its envelope base. Both threads
    // decode both kinds, the painter under documentLock, the player without.
    DataQK d;
    const CharStyle level2 = Zoom(2);
    const int mp3Blocks = AppendMp3Blocks(d, Mp3File(), level2);
    ASSERT_GT(mp3Blocks, 20);
    auto tone = Tone(12000);
    BlQK_LP48 recorded(tone.data(), 240, nullptr);
    recorded.ApplyDisplayStyle(&level2);
    const std::string record = Record(&recorded);
    constexpr int kLp48Blocks = 24;
    for (int i = 0; i < kLp48Blocks; ++i) {
        FileBinRdMem r(record.data() + 1, static_cast<u32>(record.size() - 1));
        d.Append(BlQK_LP48::ReadRecord(r, &d));
    }
    const int blocks = kLp48Blocks + mp3Blocks;

    // The player only decodes in its even rounds, as the feeder does, and
    // rebuilds envelopes in its odd ones (taking documentLock for the
    // points). It starts once the painter holds documentLock, so that its
    // first decodes meet the painter's with nothing but the decoder lock
    // between them.
    int decoded = 0, rounds = 0;
    std::atomic<bool> painting{true}, painterStarted{false};
    std::thread player([&] {
        while (!painterStarted.load()) std::this_thread::yield();
        i16 buffer[Mp3Decoder::kMaxFrameBytes / 2];
        for (; rounds < 3 || painting.load(); ++rounds) {
            for (BlQK* e = d.first; e; e = e->next) {
                const WaveFormatRecord* f = nullptr;
                u16 n = 0;
                const bool ok = rounds % 2 == 1 ? Sound(e)->DecodeWithEnvelope(&f, buffer, &n)
                                                : Sound(e)->Decode(&f, buffer, &n);
                if (ok && n == ExpectedSamples(e)) ++decoded;
            }
        }
    });

    const i8 zooms[] = {4, -1, 2, 0, 3, -2};
    i16 buffer[Mp3Decoder::kMaxFrameBytes / 2];
    for (int round = 0; round < 6; ++round) {
        CriticalSectionGuard held(lock);
        painterStarted = true;
        const CharStyle s = Zoom(zooms[round]);
        CharStyleStack styles(s);
        POINT origin{0, 0};
        for (BlQK* e = d.first; e; e = e->next) {
            i32 height = 0, descent = 0, remaining = 64;
            u32 end = 0;
            e->Fit(true, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
            e->Paint(0, 1, &origin, 33, 0, &s, nullptr, canvas.get());
            e->PaintWave(0, 1, &origin, 0, 33, 0, &s, nullptr, canvas.get());
            const WaveFormatRecord* f = nullptr;
            u16 n = 0;
            Sound(e)->Decode(&f, buffer, &n);
            EXPECT_EQ(n, ExpectedSamples(e));
        }
    }
    painting = false;
    player.join();

    EXPECT_EQ(decoded, rounds * blocks);
    i32 sum = 0;
    for (BlQK* e = d.first; e; e = e->next) {
        EXPECT_EQ(Sound(e)->envelope.envelope.count, WaveEnvelope::kSamplePoints);
        sum += i32(e->GetStoredSize());
    }
    EXPECT_EQ(d.Size(), sum);
}

TEST_F(ThreadSoundBlocks, ImportWhileDecodingUnderDocumentLock) {
    // One thread imports an MP3 file (the decoder held across its frames,
    // each new block building its envelope) while another, as layout and
    // painting do, holds documentLock and decodes LP48 and MP3 blocks. Both
    // must finish; a hang fails the test through the watchdog.
    DataQK d;
    auto tone = Tone(9000);
    for (int i = 0; i < 8; ++i) d.Append(new BlQK_LP48(tone.data(), 240, &d));
    const std::string mp3 = Mp3File();
    ASSERT_GT(AppendMp3Blocks(d, mp3, Zoom(2)), 20);
    std::string longer;
    for (int i = 0; i < 6; ++i) longer += mp3;
    TempDir dir;
    const std::string path = dir.File("long.mp3");
    std::ofstream(path, std::ios::binary).write(longer.data(), std::streamsize(longer.size()));

    std::atomic<bool> importing{true};
    std::atomic<int> painterRounds{0};
    auto watched = std::async(std::launch::async, [&] {
        std::thread painter([&] {
            i16 buffer[Mp3Decoder::kMaxFrameBytes / 2];
            while (importing.load()) {
                {
                    CriticalSectionGuard held(lock);
                    for (BlQK* e = d.first; e; e = e->next) {
                        const WaveFormatRecord* f = nullptr;
                        u16 n = 0;
                        Sound(e)->DecodeWithEnvelope(&f, buffer, &n);
                    }
                    ++painterRounds;
                }
                // Painting pauses between frames; without a pause the lock
                // is taken again at once and the importer, waiting for it,
                // starves (a slow run, not the deadlock this test is about).
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        while (painterRounds.load() == 0) std::this_thread::yield();
        std::vector<FileState> states;
        for (int i = 0; i < 4; ++i) {
            FileQK doc(nullptr, nullptr, dir.Path().c_str());
            doc.Open(StringA(path.c_str()));
            states.push_back(doc.state);
        }
        importing = false;
        painter.join();
        return states;
    });
    if (watched.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        // The threads are stuck on each other's locks and cannot be joined.
        std::fprintf(stderr, "ImportWhileDecodingUnderDocumentLock: no progress in 120 s (deadlock)\n");
        std::fflush(stderr);
        std::abort();
    }
    for (FileState state : watched.get()) EXPECT_EQ(state, Loaded);
    EXPECT_GT(painterRounds.load(), 0);
}

}  // namespace
