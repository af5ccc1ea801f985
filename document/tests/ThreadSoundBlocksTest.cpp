// The player thread decodes sound blocks (rebuilding their envelopes) while
// the GUI thread lays them out at changing zooms and paints them, and a
// sound import keeps the lock order that lets another thread decode under
// documentLock. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "SoundBlockTestSupport.h"
#include "audio/DataStreamForCAF.h"
#include "document/CharStyleStack.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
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

// What another thread finds of the two locks while the import reports a
// new block: the moment it holds the decoder and builds blocks. Once it is
// seen to hold documentLock too, a thread that paints (documentLock first,
// then the decoder) is started: it waits for the import to end, then
// decodes the document's blocks.
class ImportProbe : public IStatusBarServices {
public:
    explicit ImportProbe(std::function<void()> paint) : paint_(std::move(paint)) {}
    ~ImportProbe() { Join(); }
    void SetSizeAndTimeThrottled(u32, u32) override {
        bool documentFree = false, decoderFree = false;
        std::thread other([&] {
            documentFree = documentLock->TryEnter();
            if (documentFree)
                documentLock->Leave();
            decoderFree = SoundDecoderLock().TryEnter();
            if (decoderFree)
                SoundDecoderLock().Leave();
        });
        other.join();
        ++reports;
        if (documentFree)
            ++documentFreeSeen;
        if (decoderFree)
            ++decoderFreeSeen;
        // A painter started while the import held the decoder alone would
        // wait for it under documentLock and hang both threads.
        if (!painter.joinable() && !documentFree && !decoderFree)
            painter = std::thread(paint_);
    }
    void SetSizeAndTime(u32, u32) override {}
    void ClearFigures() override {}
    void SetFileName(const StringA&) override {}
    void Paint() override {}
    void Join() {
        if (painter.joinable())
            painter.join();
    }

    int reports = 0;
    int documentFreeSeen = 0;
    int decoderFreeSeen = 0;
    std::thread painter;

private:
    std::function<void()> paint_;
};

TEST_F(ThreadSoundBlocks, ImportHoldsDocumentLockWhileItHoldsTheDecoder) {
    // The import holds the decoder across its frames while each new block
    // builds its envelope, which takes documentLock; layout and painting
    // take documentLock and then decode. So whenever the import holds the
    // decoder it must already hold documentLock, else the two wait on each
    // other. Checked at every block, whatever the timing; then a painter
    // really decodes against the import.
    DataQK d;
    auto tone = Tone(9000);
    for (int i = 0; i < 8; ++i) d.Append(new BlQK_LP48(tone.data(), 240, &d));
    const std::string mp3 = Mp3File();
    const int mp3Blocks = AppendMp3Blocks(d, mp3, Zoom(2));
    ASSERT_GT(mp3Blocks, 20);
    TempDir dir;
    const std::string path = dir.File("sine.mp3");
    std::ofstream(path, std::ios::binary).write(mp3.data(), std::streamsize(mp3.size()));

    int painted = 0;
    ImportProbe probe([&] {
        CriticalSectionGuard held(lock);
        i16 buffer[Mp3Decoder::kMaxFrameBytes / 2];
        for (BlQK* e = d.first; e; e = e->next) {
            const WaveFormatRecord* f = nullptr;
            u16 n = 0;
            if (Sound(e)->DecodeWithEnvelope(&f, buffer, &n) && n == ExpectedSamples(e)) ++painted;
        }
    });
    FileQK doc(nullptr, &probe, dir.Path().c_str());
    doc.Open(StringA(path.c_str()));
    probe.Join();
    EXPECT_EQ(doc.state, Loaded);
    EXPECT_EQ(probe.reports, mp3Blocks);
    EXPECT_EQ(probe.documentFreeSeen, 0);
    EXPECT_EQ(probe.decoderFreeSeen, 0);
    EXPECT_EQ(painted, 8 + mp3Blocks);
}

}  // namespace
