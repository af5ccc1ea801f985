// The MPEG audio frame reader over arbitrary bytes: every frame it hands out
// has a valid header, a raw copy equal to the header and body in stream order
// with zeroed padding, and a bit reader that stays inside its buffers for any
// backstep the next frame's side information may claim.
#include <cstring>
#include <memory>

#include "audio/DataStreamForCAF.h"
#include "audio/Mp3FrameReader.h"
#include "foundation/testsupport/FuzzHarness.h"

int FuzzMp3Frames(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 2, 64 * 1024));
    DataStreamForCAF stream(data, static_cast<u32>(size));
    auto reader = std::make_unique<Mp3FrameReader>(&stream);

    size_t frames = 0;
    u32* raw = nullptr;
    u16 rawSize = 0;
    while (reader->ReadFrame(&raw, &rawSize)) {
        std::unique_ptr<u32[]> own(raw);
        // Every frame takes at least its four header bytes.
        fuzz::Check(++frames <= size / 4, "more frames than the bytes can hold");
        const i32 body = reader->BodySize();
        fuzz::Check(body >= 0 && body <= kMp3MaxBodySize && rawSize == body, "body size out of range");
        fuzz::Check(Mp3HeaderValue(reader->HeaderBytes()) == reader->Header(), "header bytes disagree");
        Mp3FrameHeader check;
        Mp3HeaderValues values;
        fuzz::Check(DecodeMp3Header(reader->Header(), &check, &values), "a frame with an invalid header");

        const u8* bytes = reinterpret_cast<const u8*>(own.get());
        const u32 words = (u32(rawSize) + 7) / 4;
        fuzz::Check(std::memcmp(bytes, reader->HeaderBytes(), 4) == 0 &&
                        std::memcmp(bytes + 4, reader->Body(), size_t(body)) == 0,
                    "raw copy differs from the frame");
        for (u32 i = 4 + u32(body); i < words * 4; ++i) fuzz::Check(bytes[i] == 0, "raw copy padding not zero");

        // A backstep as a hostile side information would give it (9 bits).
        const i32 backstep = body >= 2 ? ((reader->Body()[0] << 1) | (reader->Body()[1] >> 7)) : 0;
        reader->SetPointer(backstep);
        for (i16 n = 1; reader->BitsLeft() > 0; n = i16(n % 16 + 1)) {
            reader->GetBits(n);
            reader->Get1Bit();
        }
    }
    return budget.Verify("mp3 frame reader");
}

PELMARET_FUZZ_ENTRY(FuzzMp3Frames)
