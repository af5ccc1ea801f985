// Decodes the sound of CELP blocks whose wave envelopes need points, on a
// worker thread of its own with a playback codec of its own, so that a long
// recording stored without points shows at once and its waves appear as
// they are decoded. The blocks are decoded in the order their envelopes
// asked (the layout's order), each frame from the codec state the one
// before left, as a decoding on the GUI thread in that order would: the
// points are the same.
//
// An envelope that needs points queues its block's frame and waits; the
// worker decodes the frames and keeps each block's 16 points; the GUI
// thread hands them to the envelopes still waiting (Deliver, under
// documentLock) and repaints the blocks it names. Whoever needs an
// envelope's points at once (saving, grouping, the extrema the caret mover
// shows while the document plays) waits for the worker to reach it
// (Complete), which hands out every point set decoded so far: the blocks it
// served were drawn blank and nobody has shown their points yet, so the
// next Deliver names them too. The worker tells the program after every
// point set it decodes (in batches, and when its queue runs dry), so that
// Deliver always comes after a Complete that served something. The worker
// takes no lock but its own: a thread that holds documentLock may wait for
// it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/Codec_LP48_9sh.h"
#include "document/ISndBlock.h"
#include "win/types.h"

class WaveEnvelope;

class EnvelopeDecoder {
public:
    static constexpr u32 kPoints = 16;
    static constexpr u32 kFrameWords = 9;
    // Point sets decoded before the program is told.
    static constexpr size_t kBatch = 256;

    // wake is called on the worker thread when points are ready to be
    // delivered (the program posts itself a message); null: nobody is told.
    explicit EnvelopeDecoder(void (*wake)() = nullptr);
    ~EnvelopeDecoder();
    EnvelopeDecoder(const EnvelopeDecoder&) = delete;
    EnvelopeDecoder& operator=(const EnvelopeDecoder&) = delete;

    // Queues the frame for the envelope, which waits for its points; the
    // ticket that names the request (never 0). Under documentLock.
    u32 Queue(WaveEnvelope* envelope, const u16* frame);
    // The envelope goes (or no longer waits): its points are dropped.
    void Forget(u32 ticket);
    // Hands every decoded point set to its envelope; the ordinals of the
    // first and the last block served by it and by the Completes since the
    // last Deliver (false: none), for the program to repaint. Under
    // documentLock.
    bool Deliver(u32* firstOrdinal, u32* lastOrdinal);
    // Waits for the worker to decode the ticket's frame, then hands every
    // decoded point set to its envelope; the blocks served wait for the
    // next Deliver to name them. Under documentLock.
    void Complete(u32 ticket);
    // Whether requests are still queued or decoded and not delivered.
    bool Busy();

private:
    struct Request {
        u32 ticket;
        u16 frame[kFrameWords];
    };
    struct Result {
        u32 ticket;
        EnvelopePair points[kPoints];
    };

    void Run();
    // Hands every decoded point set to its envelope and widens the range
    // of blocks served but not yet named.
    void Serve();

    void (*wake_)();
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable decoded_;
    std::deque<Request> queue_;
    std::vector<Result> results_;
    // The envelopes waiting, by ticket; only the GUI side (under
    // documentLock) reads and writes it, the worker never.
    std::unordered_map<u32, WaveEnvelope*> waiting_;
    // The ordinals of the first and the last block served since the last
    // Deliver (while unnamed_): under documentLock, like waiting_.
    bool unnamed_ = false;
    u32 unnamedFirst_ = 0;
    u32 unnamedLast_ = 0;
    u32 nextTicket_ = 1;
    // The last ticket the worker decoded.
    u32 decodedUpTo_ = 0;
    bool stop_ = false;
    Codec_LP48_9sh codec_;
    std::thread worker_;
};

// The program's decoder; null: envelopes decode on the spot, as they need
// points.
extern EnvelopeDecoder* envelopeDecoder;
