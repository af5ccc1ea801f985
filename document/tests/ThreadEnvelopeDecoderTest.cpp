// CELP blocks stored without envelope points get them from the envelope
// decoder's worker thread: laid out, they are drawn blank at once, and once
// their points are delivered they show and store the very points that
// decoding them in the layout's order on the GUI thread gives. The GUI side
// paints, saves and deletes blocks meanwhile under documentLock while the
// worker decodes, and a player decodes with its own codec. Run under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "SoundBlockTestSupport.h"
#include "document/CharStyleStack.h"
#include "document/EnvelopeDecoder.h"
#include "foundation/ProcessObjects.h"

namespace {

constexpr int kBlocks = 48;
constexpr int kColumn = 20;  // pixels per block on the canvas

class ThreadEnvelopeDecoder : public SoundBlockTest {
protected:
    void SetUp() override {
        SoundBlockTest::SetUp();
        documentLock = &lock;
        wide = CreateCompatibleBitmap(dc, kBlocks * kColumn, 40);
        SelectObject(dc, wide);
        // The frames of a recording: tones of changing pitch and loudness,
        // each block's frame read back alone, as the older format stores
        // it, so that no block has points.
        for (int k = 0; k < kBlocks; ++k) {
            std::vector<i16> samples(240);
            for (int i = 0; i < 240; ++i)
                samples[size_t(i)] = i16((2000 + 600 * (k % 13)) * std::sin(i * 0.02 * (1 + k % 7)));
            BlQK_LP48 recorded(samples.data(), 240, nullptr);
            frames.emplace_back(reinterpret_cast<const char*>(recorded.frame), sizeof recorded.frame);
        }
    }
    void TearDown() override {
        SelectObject(dc, bitmap);
        DeleteObject(wide);
        documentLock = nullptr;
        SoundBlockTest::TearDown();
    }

    void Build(DataQK& d) {
        for (const std::string& f : frames) {
            FileBinRdMem r(f.data(), u32(f.size()));
            d.Append(BlQK_LP48::ReadFrameOnly(r, &d));
        }
    }

    // Every block laid out at the zoom, in order, and painted side by side.
    void LayOutAndPaint(DataQK& d, const CharStyle& s) {
        CriticalSectionGuard held(lock);
        CharStyleStack styles(s);
        int k = 0;
        for (BlQK* e = d.first; e; e = e->next, ++k) {
            i32 height = 0, descent = 0, remaining = 64;
            u32 end = 0;
            e->Fit(true, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
            Paint(e, s, k);
        }
    }
    void Paint(BlQK* e, const CharStyle& s, int k) {
        const POINT origin{k * kColumn, 0};
        e->Paint(0, 1, &origin, 33, 0, &s, nullptr, canvas.get());
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < kBlocks * kColumn; ++x)
                p.push_back(GetPixel(dc, x, y));
        return p;
    }
    std::vector<std::string> Records(DataQK& d) {
        CriticalSectionGuard held(lock);
        std::vector<std::string> r;
        for (BlQK* e = d.first; e; e = e->next)
            r.push_back(Record(e));
        return r;
    }
    void Clear() {
        RECT all{0, 0, kBlocks * kColumn, 40};
        HBRUSH b = CreateSolidBrush(0x00FF00);
        FillRect(dc, &all, b);
        DeleteObject(b);
    }

    CriticalSection lock;
    HBITMAP wide = nullptr;
    std::vector<std::string> frames;
};

TEST_F(ThreadEnvelopeDecoder, DecodedOnTheWorkerTheBlocksShowAndStoreWhatTheGuiThreadGives) {
    for (i8 zoom : {i8(0), i8(2), i8(4)}) {
        const CharStyle s = Zoom(zoom);
        // Today's way: each block decoded as the layout reaches it, by a
        // playback codec fresh from its start.
        codecs = std::make_unique<CodecSet>();
        codecSet = codecs.get();
        DataQK reference;
        Build(reference);
        Clear();
        LayOutAndPaint(reference, s);
        const std::vector<COLORREF> picture = Pixels();
        const std::vector<std::string> records = Records(reference);

        // The worker's way, with a decoder fresh from its start.
        codecs = std::make_unique<CodecSet>();
        codecSet = codecs.get();
        EnvelopeDecoder decoder;
        envelopeDecoder = &decoder;
        DataQK d;
        Build(d);
        Clear();
        LayOutAndPaint(d, s);
        {
            CriticalSectionGuard held(lock);
            int waiting = 0;
            for (BlQK* e = d.first; e; e = e->next)
                waiting += static_cast<BlQKSound*>(e)->EnvelopePointsPending();
            EXPECT_GT(waiting, 0) << "zoom " << int(zoom);
        }
        // A player decodes with the playback codec meanwhile; a block it
        // decodes keeps waiting for the worker's points.
        std::atomic<bool> playing{true};
        std::thread player([&] {
            i16 buffer[240];
            while (playing.load()) {
                CriticalSectionGuard held(lock);
                for (BlQK* e = d.first; e; e = e->next) {
                    const WaveFormatRecord* f = nullptr;
                    u16 n = 0;
                    static_cast<BlQKSound*>(e)->DecodeWithEnvelope(&f, buffer, &n);
                }
            }
        });
        // Saving waits for the points: the records are today's at once.
        EXPECT_EQ(Records(d), records) << "zoom " << int(zoom);
        playing = false;
        player.join();
        {
            CriticalSectionGuard held(lock);
            u32 first = 0, last = 0;
            decoder.Deliver(&first, &last);
            int k = 0;
            for (BlQK* e = d.first; e; e = e->next, ++k) {
                EXPECT_FALSE(static_cast<BlQKSound*>(e)->EnvelopePointsPending());
                Paint(e, s, k);
            }
        }
        EXPECT_EQ(Pixels(), picture) << "zoom " << int(zoom);
        envelopeDecoder = nullptr;
    }
}

TEST_F(ThreadEnvelopeDecoder, BlocksDeletedOrRepaintedWhileTheWorkerDecodesLeaveTheOthersRight) {
    const CharStyle s = Zoom(4);
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    DataQK reference, reference2;
    Build(reference);
    LayOutAndPaint(reference, s);
    const std::vector<std::string> records = Records(reference);
    // The same frames again, decoded after the first ones.
    Build(reference2);
    LayOutAndPaint(reference2, s);
    const std::vector<std::string> records2 = Records(reference2);

    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    auto decoder = std::make_unique<EnvelopeDecoder>();
    envelopeDecoder = decoder.get();
    DataQK d;
    Build(d);
    LayOutAndPaint(d, s);
    // While the worker decodes: every third block goes, the others are
    // delivered and painted again and again.
    std::vector<bool> kept;
    {
        CriticalSectionGuard held(lock);
        int k = 0;
        for (BlQK* e = d.first; e;) {
            BlQK* next = e->next;
            kept.push_back(k % 3 != 1);
            if (k % 3 == 1)
                d.UnlinkAndDelete(e);
            e = next;
            ++k;
        }
    }
    for (int round = 0; round < 20; ++round) {
        CriticalSectionGuard held(lock);
        u32 first = 0, last = 0;
        decoder->Deliver(&first, &last);
        int k = 0;
        for (BlQK* e = d.first; e; e = e->next)
            Paint(e, s, k++);
    }
    std::vector<std::string> expected;
    for (size_t k = 0; k < records.size(); ++k)
        if (kept[k])
            expected.push_back(records[k]);
    EXPECT_EQ(Records(d), expected);
    // The decoder may go before blocks that still wait: it hands them the
    // points of every frame queued first.
    DataQK late;
    Build(late);
    LayOutAndPaint(late, s);
    envelopeDecoder = nullptr;
    decoder.reset();
    EXPECT_EQ(Records(late), records2);
}

}  // namespace
