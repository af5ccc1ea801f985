/*
 * Feeds the player from the sound blocks after the caret. StartPlayFeed seats its own position and
 * decodes the first block that yields samples. FillPlayBuffer then copies from the buffer, moving
 * the position on to the next sound block whenever the buffer runs dry. The two share count,
 * readPos, format and maxPerFill, so a start must come before any fill.
 */
#include "view/PlayFeeder.h"

#include <algorithm>
#include <cstring>

#include "document/BlQK.h"
#include "document/ISndBlock.h"
#include "foundation/Requirement.h"
#include "view/CaretA.h"

PlayFeeder::PlayFeeder(CaretA* caret) : caret(caret), mover(caret), position(caret ? caret->Owner() : nullptr) {
    std::memset(samples, 0, sizeof samples);
}

void PlayFeeder::DecodeCurrent() {
    count = 0;
    if (!current)
        return;
    // A block longer than the buffer is refused, not decoded: count stays 0, so both callers go on
    // to the next sound block.
    if (current->GetSampleCount() > i32(kBufferSamples)) {
        Requirement(false, "SSPgS_1");
        return;
    }
    u16 n = 0;
    current->DecodeWithEnvelope(&format, samples, &n);
    // Even if the decoder reports more than the buffer holds, count never exceeds it.
    count = std::min<u16>(n, u16(kBufferSamples));
}

bool PlayFeeder::SoundAfter(const CaretA& caret) {
    if (!caret.IsSeated())
        return false;
    for (const BlQK* e = caret.Element(); e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kLp48 || e->GetTypeCode() == BlQKType::kMp3)
            return true;
    return false;
}

bool PlayFeeder::StartPlayFeed() {
    // Nothing to play after the caret: the chain tells at once, without a
    // walk over every line of a long text.
    if (!caret || !SoundAfter(*caret))
        return false;
    position = *caret;
    // The caret may sit on an element that is not a sound block; the position then moves to the
    // next one, and false means none follows.
    if (!dynamic_cast<ISndBlock*>(position.Element()) && !position.ToNextSoundBlock())
        return false;
    count = 0;
    readPos = 0;
    maxPerFill = 0;
    format = nullptr;
    // Blocks that decode to nothing are passed over until one yields samples.
    for (;;) {
        current = dynamic_cast<ISndBlock*>(position.Element());
        DecodeCurrent();
        if (count != 0)
            break;
        if (!position.ToNextSoundBlock())
            return false;
    }
    mover.Start();
    maxPerFill = u16(current->GetMaxSamples());
    return true;
}

bool PlayFeeder::FillPlayBuffer(const WaveFormatRecord** formatOut, u32* countOut, i16* out, u32 max) {
    *countOut = 0;
    *formatOut = nullptr;
    // No piece is larger than the current block's limit.
    max = std::min<u32>(max, maxPerFill);
    for (;;) {
        if (readPos < count) {
            const u32 avail = u32(count - readPos);
            const u32 n = std::min(max, avail);
            std::memcpy(out, samples + readPos, n * sizeof(i16));
            *formatOut = format;
            *countOut += n;
            readPos = u16(readPos + n);
            // The request is met inside this block: for max 500 and avail 800, 500 are copied and
            // readPos moves 500 on.
            if (max <= avail)
                return true;
            out += n;
            max -= n;
            continue;
        }
        // At the document's end false is returned, but samples copied earlier in this call stay in
        // *countOut.
        if (!position.ToNextSoundBlock())
            return false;
        count = 0;
        readPos = 0;
        current = dynamic_cast<ISndBlock*>(position.Element());
        Requirement(current != nullptr, "SSPgS_0");
        if (!current)
            return false;
        // A block that decodes to nothing keeps the previous format. A new block with the same
        // format goes on filling the same piece. A different format ends the call with what was
        // copied so far, possibly nothing, and the new block's samples come from the next fill.
        const WaveFormatRecord* old = format;
        DecodeCurrent();
        if (count == 0) {
            format = old;
            continue;
        }
        if (format == old)
            continue;
        maxPerFill = u16(current->GetMaxSamples());
        return true;
    }
}
