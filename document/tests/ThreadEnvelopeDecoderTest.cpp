// CELP blocks stored without envelope points get them from the envelope
// decoder's worker thread: laid out, they are drawn blank at once, and once
// their points are delivered they show and store the very points that
// decoding them in the layout's order on the GUI thread gives. The GUI side
// paints, saves and deletes blocks meanwhile under documentLock while the
// worker decodes, and a player decodes with its own codec. Run under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "SoundBlockTestSupport.h"
#include "document/CharStyleStack.h"
#include "document/EnvelopeDecoder.h"
#include "foundation/ProcessObjects.h"

namespace {

constexpr int kBlocks = 48;
constexpr int kColumn = 20;  // pixels per block on the canvas

// How long a wait of these tests may take before it counts as never ending:
// long enough for any machine to decode a frame, short enough that a
// broken wake fails here by name rather than as a hang.
constexpr std::chrono::seconds kGuard(10);

// The program's side of the decoder's wake: how often it was called.
std::mutex wakeMutex;
std::condition_variable wakeSignal;
int wakeCalls = 0;
// While set, the worker stays in the wake until it is cleared (within the
// guard), with nothing queued: what is queued then waits for it.
bool holdWorker = false;
bool workerHeld = false;

void CountWake() {
    std::unique_lock<std::mutex> hold(wakeMutex);
    ++wakeCalls;
    workerHeld = holdWorker;
    wakeSignal.notify_all();
    wakeSignal.wait_for(hold, kGuard, [] { return !holdWorker; });
    workerHeld = false;
}

void ReleaseWorker() {
    std::lock_guard<std::mutex> hold(wakeMutex);
    holdWorker = false;
    wakeSignal.notify_all();
}

int WakeCalls() {
    std::lock_guard<std::mutex> hold(wakeMutex);
    return wakeCalls;
}

// Whether the wake was called more than `seen` times in all within the guard.
bool WokenAfter(int seen) {
    std::unique_lock<std::mutex> hold(wakeMutex);
    return wakeSignal.wait_for(hold, kGuard, [seen] { return wakeCalls > seen; });
}

// Runs `what` on a thread of its own and waits for it within the guard,
// calling `started` once the thread is about to run it; false when it has
// not returned by then (the thread is left to itself, and whatever it uses
// must stay alive).
bool ReturnsWithinGuard(std::function<void()> what, std::function<void()> started = {}) {
    auto begun = std::make_shared<std::promise<void>>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::future<void> running = begun->get_future();
    std::thread t([what = std::move(what), begun, done] {
        begun->set_value();
        what();
        done->set_value();
    });
    running.wait();
    if (started)
        started();
    if (returned.wait_for(kGuard) != std::future_status::ready) {
        t.detach();
        return false;
    }
    t.join();
    return true;
}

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
        int k = 0;
        for (BlQK* e = d.first; e; e = e->next, ++k)
            LayOutAndPaint(e, s, k);
    }
    // The k-th block laid out and painted: a block without points queues
    // its frame.
    void LayOutAndPaint(BlQK* e, const CharStyle& s, int k) {
        CriticalSectionGuard held(lock);
        CharStyleStack styles(s);
        i32 height = 0, descent = 0, remaining = 64;
        u32 end = 0;
        e->Fit(true, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
        Paint(e, s, k);
    }
    static u32 Ticket(BlQK* e) { return static_cast<BlQKSound*>(e)->envelope.envelope.ticket; }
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

// The decoder's wakes: the worker wakes for a frame queued while it waits
// for work, decodes it with nobody waiting for its points and wakes the
// program, whose delivery names that block; whoever waits for a frame's
// points (Complete) is woken once it is decoded; the decoder going wakes the
// worker to end. Each wait is guarded, so that a wake that never comes fails
// here and says which.
TEST_F(ThreadEnvelopeDecoder, TheWorkerAndThoseWaitingForItAreWokenByName) {
    const CharStyle s = Zoom(4);
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    // Declared first, gone last: a decoder left running (a wait that did
    // not return) is not freed under it.
    auto decoder = std::make_unique<EnvelopeDecoder>(&CountWake);
    envelopeDecoder = decoder.get();
    auto d = std::make_unique<DataQK>();
    Build(*d);
    bool stuck = false;
    int k = 0;
    BlQK* e = d->first;
    // One block at a time, each queued once the worker has told the
    // program of the one before (and so waits for work again).
    for (; e && k < 8 && !stuck; e = e->next, ++k) {
        SCOPED_TRACE("block " + std::to_string(k));
        const int before = WakeCalls();
        LayOutAndPaint(e, s, k);
        ASSERT_NE(Ticket(e), 0u);
        if (!WokenAfter(before)) {
            ADD_FAILURE() << "a frame was queued, and the program was never told of its points "
                             "(the worker not woken, or the program's wake not called)";
            stuck = true;
            break;
        }
        CriticalSectionGuard held(lock);
        u32 first = 0, last = 0;
        EXPECT_TRUE(decoder->Deliver(&first, &last));
        EXPECT_EQ(first, e->position);
        EXPECT_EQ(last, e->position);
        EXPECT_EQ(Ticket(e), 0u);
    }
    // A frame queued while the worker is held in the program's wake, and
    // awaited (Complete) before the worker goes on: the wait ends when the
    // worker has decoded it.
    EnvelopeDecoder* raw = decoder.get();
    if (e && e->next && !stuck) {
        {
            std::lock_guard<std::mutex> hold(wakeMutex);
            holdWorker = true;
        }
        LayOutAndPaint(e, s, k++);
        {
            std::unique_lock<std::mutex> hold(wakeMutex);
            if (!wakeSignal.wait_for(hold, kGuard, [] { return workerHeld; }))
                ADD_FAILURE() << "the worker never told the program of a frame";
        }
        e = e->next;
        LayOutAndPaint(e, s, k++);
        const u32 ticket = Ticket(e);
        ASSERT_NE(ticket, 0u);
        if (ReturnsWithinGuard([raw, ticket] { raw->Complete(ticket); }, ReleaseWorker)) {
            EXPECT_EQ(Ticket(e), 0u);
        } else {
            ADD_FAILURE() << "waiting for a frame's points never ended (the worker's wake of those waiting)";
            stuck = true;
        }
        ReleaseWorker();
    }
    // Blocks still waiting go before the decoder, which then only has to
    // stop its worker.
    envelopeDecoder = nullptr;
    d.reset();
    if (stuck) {
        (void)decoder.release();  // a thread may still use it
        return;
    }
    if (!ReturnsWithinGuard([raw] { delete raw; })) {
        ADD_FAILURE() << "the decoder's worker was never woken to end";
        (void)decoder.release();
        return;
    }
    (void)decoder.release();
}

// One delivery that serves several blocks, queued out of the layout's
// order: the range it names runs from the least ordinal served to the
// greatest, whichever blocks were queued first and last, so that the
// program repaints every block that got its points. The worker is held in
// the program's wake after the first block until the others are queued,
// and the test delivers once the worker has told the program of them all.
TEST_F(ThreadEnvelopeDecoder, ADeliveryOfBlocksQueuedOutOfOrderNamesTheLeastAndGreatestOrdinal) {
    const CharStyle s = Zoom(4);
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    auto decoder = std::make_unique<EnvelopeDecoder>(&CountWake);
    envelopeDecoder = decoder.get();
    auto d = std::make_unique<DataQK>();
    Build(*d);
    std::vector<BlQK*> blocks;
    {
        CriticalSectionGuard held(lock);
        d->RenumberAndFingerprint();
        for (BlQK* e = d->first; e; e = e->next)
            blocks.push_back(e);
    }
    ASSERT_EQ(blocks.size(), size_t(kBlocks));
    for (size_t k = 1; k < blocks.size(); ++k)
        ASSERT_LT(u32(blocks[k - 1]->position), u32(blocks[k]->position)) << "block " << k;
    // Neither the first nor the last queued is the least or the greatest.
    const int order[] = {20, 3, 41, 11};
    const u32 least = blocks[3]->position;
    const u32 greatest = blocks[41]->position;

    bool stuck = false;
    {
        std::lock_guard<std::mutex> hold(wakeMutex);
        holdWorker = true;
    }
    LayOutAndPaint(blocks[size_t(order[0])], s, order[0]);
    {
        std::unique_lock<std::mutex> hold(wakeMutex);
        if (!wakeSignal.wait_for(hold, kGuard, [] { return workerHeld; })) {
            ADD_FAILURE() << "the worker never told the program of the first block";
            stuck = true;
        }
    }
    for (size_t i = 1; i < std::size(order); ++i)
        LayOutAndPaint(blocks[size_t(order[i])], s, order[i]);
    const int seen = WakeCalls();
    ReleaseWorker();
    if (!stuck && !WokenAfter(seen)) {
        ADD_FAILURE() << "the worker never told the program of the blocks queued while it was held";
        stuck = true;
    }
    if (!stuck) {
        CriticalSectionGuard held(lock);
        u32 first = 0, last = 0;
        EXPECT_TRUE(decoder->Deliver(&first, &last));
        EXPECT_EQ(first, least);
        EXPECT_EQ(last, greatest);
        for (int k : order)
            EXPECT_EQ(Ticket(blocks[size_t(k)]), 0u) << "block " << k << " still waits";
    }
    envelopeDecoder = nullptr;
    d.reset();
    if (stuck)
        (void)decoder.release();  // its worker may still be held
}

// A wait for one block's points (the extrema the caret mover shows while
// the document plays, a save) hands out every point set decoded by then:
// the blocks it served were drawn blank, so the program's next delivery
// names them all for a repaint, once.
TEST_F(ThreadEnvelopeDecoder, BlocksServedByAWaitAreNamedByTheNextDelivery) {
    const CharStyle s = Zoom(4);
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    auto decoder = std::make_unique<EnvelopeDecoder>();
    envelopeDecoder = decoder.get();
    auto d = std::make_unique<DataQK>();
    Build(*d);
    {
        CriticalSectionGuard held(lock);
        d->RenumberAndFingerprint();
    }
    LayOutAndPaint(*d, s);
    BlQK* const firstBlock = d->first;
    BlQK* lastBlock = d->first;
    while (lastBlock->next)
        lastBlock = lastBlock->next;
    {
        CriticalSectionGuard held(lock);
        const u32 ticket = Ticket(lastBlock);
        ASSERT_NE(ticket, 0u);
        decoder->Complete(ticket);
        for (BlQK* e = d->first; e; e = e->next)
            ASSERT_EQ(Ticket(e), 0u) << "the wait for the last block left a block without its points";
        u32 first = 0, last = 0;
        EXPECT_TRUE(decoder->Deliver(&first, &last)) << "the blocks the wait served are never named for a repaint";
        EXPECT_EQ(first, u32(firstBlock->position));
        EXPECT_EQ(last, u32(lastBlock->position));
        EXPECT_FALSE(decoder->Deliver(&first, &last)) << "blocks named a second time";
    }
    envelopeDecoder = nullptr;
    d.reset();
    decoder.reset();
}

}  // namespace
