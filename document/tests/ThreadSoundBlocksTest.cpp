// The player thread decodes sound blocks (rebuilding their envelopes) while
// the GUI thread lays them out at changing zooms and paints them. Run under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <thread>

#include "SoundBlockTestSupport.h"
#include "document/CharStyleStack.h"
#include "foundation/ProcessObjects.h"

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
};

TEST_F(ThreadSoundBlocks, DecodingWhilePaintingEnvelopes) {
    // Blocks as read from a file at level 2: four points each, so the first
    // decode of each replaces its envelope base.
    DataQK d;
    auto tone = Tone(12000);
    BlQK_LP48 recorded(tone.data(), 240, nullptr);
    const CharStyle level2 = Zoom(2);
    recorded.ApplyDisplayStyle(&level2);
    const std::string record = Record(&recorded);
    constexpr int kBlocks = 24;
    for (int i = 0; i < kBlocks; ++i) {
        FileBinRdMem r(record.data() + 1, static_cast<u32>(record.size() - 1));
        d.Append(BlQK_LP48::ReadRecord(r, &d));
    }

    int decoded = 0;
    std::thread player([&] {
        i16 buffer[240];
        for (int round = 0; round < 3; ++round) {
            for (BlQK* e = d.first; e; e = e->next) {
                const WaveFormatRecord* f = nullptr;
                u16 n = 0;
                if (static_cast<BlQK_LP48*>(e)->DecodeWithEnvelope(&f, buffer, &n) && n == 240) ++decoded;
            }
        }
    });

    const i8 zooms[] = {4, -1, 2, 0, 3, -2};
    i16 buffer[240];
    for (int round = 0; round < 6; ++round) {
        CriticalSectionGuard held(lock);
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
            static_cast<BlQK_LP48*>(e)->Decode(&f, buffer, &n);
        }
    }
    player.join();

    EXPECT_EQ(decoded, 3 * kBlocks);
    i32 sum = 0;
    for (BlQK* e = d.first; e; e = e->next) {
        auto* b = static_cast<BlQK_LP48*>(e);
        EXPECT_EQ(b->envelope.envelope.count, WaveEnvelope::kSamplePoints);
        sum += i32(b->GetStoredSize());
    }
    EXPECT_EQ(d.Size(), sum);
}

}  // namespace
