/*
 * Decodes compressed audio frames into envelope points on a worker thread. Queue copies a frame
 * under a ticket, and waiting_ records the envelope for that ticket on the caller's side only. Run
 * decodes the frames in queue order and calls wake_. Serve hands the results to envelopes that are
 * still waiting and widens the range of changed element positions, which Deliver reports and then
 * resets.
 */
#include "document/EnvelopeDecoder.h"

#include "audio/Lp48Frame.h"
#include "document/BlQK.h"
#include "document/ElementPainting.h"
#include "document/WaveEnvelope.h"

EnvelopeDecoder* envelopeDecoder = nullptr;

namespace {

// Whether ticket a comes at or before ticket b (tickets count up and may
// wrap around).
bool AtOrBefore(u32 a, u32 b) { return i32(a - b) <= 0; }

}  // namespace

EnvelopeDecoder::EnvelopeDecoder(void (*wake)()) : wake_(wake), worker_([this] { Run(); }) {}

EnvelopeDecoder::~EnvelopeDecoder() {
    {
        // Envelopes still waiting get the points of every frame queued.
        DocumentLockScope lock;
        if (!waiting_.empty()) {
            {
                std::unique_lock<std::mutex> hold(mutex_);
                // Waits until the queue is empty and the last issued ticket has been decoded, so
                // the final Deliver reaches every waiting envelope.
                decoded_.wait(hold, [this] { return queue_.empty() && AtOrBefore(nextTicket_ - 1, decodedUpTo_); });
            }
            u32 first = 0, last = 0;
            Deliver(&first, &last);
        }
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    worker_.join();
}

u32 EnvelopeDecoder::Queue(WaveEnvelope* envelope, const u16* frame) {
    Request r;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        r.ticket = nextTicket_++;
        // Ticket 0 is skipped on wraparound: after 0xFFFFFFFF the next ticket is 1.
        if (nextTicket_ == 0)
            nextTicket_ = 1;
        for (u32 i = 0; i < kFrameWords; ++i)
            r.frame[i] = frame[i];
        queue_.push_back(r);
    }
    // waiting_ is changed outside the mutex; the worker never touches it.
    waiting_[r.ticket] = envelope;
    work_.notify_one();
    return r.ticket;
}

void EnvelopeDecoder::Forget(u32 ticket) { waiting_.erase(ticket); }

void EnvelopeDecoder::Run() {
    i16 samples[Lp48Frame::kSamples];
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        work_.wait(hold, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        const Request r = queue_.front();
        queue_.pop_front();
        // The mutex is released while decoding, so Queue and Busy are not held up.
        hold.unlock();
        codec_.DecompressFrame(samples, r.frame);
        Result result;
        result.ticket = r.ticket;
        WaveEnvelope::PointsFromSamples(Lp48Frame::kSamples, samples, result.points);
        hold.lock();
        results_.push_back(result);
        // decodedUpTo_ is compared with AtOrBefore, so wrapped tickets still order correctly. For
        // example, 0xFFFFFFFF counts as at or before 1, since their difference as a signed value
        // is -2.
        decodedUpTo_ = r.ticket;
        decoded_.notify_all();
        // The program is told of the points in batches, and when the queue
        // runs dry.
        if (wake_ && (results_.size() == kBatch || queue_.empty())) {
            // wake_ runs without the mutex, so it may call members that take the mutex, such as
            // Busy.
            hold.unlock();
            wake_();
            hold.lock();
        }
    }
}

void EnvelopeDecoder::Serve() {
    std::vector<Result> ready;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        ready.swap(results_);
    }
    for (const Result& r : ready) {
        // Results for tickets that were forgotten or already served are dropped.
        const auto it = waiting_.find(r.ticket);
        if (it == waiting_.end())
            continue;
        WaveEnvelope* envelope = it->second;
        waiting_.erase(it);
        envelope->ReceivePoints(r.points);
        // Only an envelope whose block is an element adds that element's position to the changed
        // range.
        if (const BlQK* e = dynamic_cast<const BlQK*>(envelope->block)) {
            if (!unnamed_ || e->position < unnamedFirst_)
                unnamedFirst_ = e->position;
            if (!unnamed_ || e->position > unnamedLast_)
                unnamedLast_ = e->position;
            unnamed_ = true;
        }
    }
}

bool EnvelopeDecoder::Deliver(u32* firstOrdinal, u32* lastOrdinal) {
    Serve();
    if (!unnamed_)
        return false;
    *firstOrdinal = unnamedFirst_;
    *lastOrdinal = unnamedLast_;
    unnamed_ = false;
    return true;
}

void EnvelopeDecoder::Complete(u32 ticket) {
    {
        std::unique_lock<std::mutex> hold(mutex_);
        // stop_ also ends the wait, so Complete cannot block once stopping has begun.
        decoded_.wait(hold, [&] { return stop_ || AtOrBefore(ticket, decodedUpTo_); });
    }
    Serve();
}

bool EnvelopeDecoder::Busy() {
    std::lock_guard<std::mutex> hold(mutex_);
    return !queue_.empty() || !results_.empty();
}
