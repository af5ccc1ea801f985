// The MP3 decoder glue over arbitrary bytes: a stream decoded frame by frame,
// then its frames decoded again as stored frames out of order (each with the
// frames before it), as a document's sound blocks replay them. Every call
// writes within one frame's PCM and the whole run stays within its budget.
#include <cstring>
#include <memory>
#include <vector>

#include "audio/DataStreamForCAF.h"
#include "audio/Mp3Decoder.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

struct KeptFrame {
    std::unique_ptr<u32[]> words;
    u32 wordCount;
};

}  // namespace

int FuzzMp3Decoder(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 4, 4 * 1024 * 1024));
    DataStreamForCAF stream(data, static_cast<u32>(size));
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->Ready()) {
        fuzz::Fail("libmpg123 handle missing");
        return 0;
    }
    std::vector<i16> out(Mp3Decoder::kMaxFrameBytes / 2);
    std::vector<KeptFrame> kept;
    if (decoder->OpenStream(&stream)) {
        for (;;) {
            u32* raw = nullptr;
            u16 rawSize = 0;
            const i32 bytes = decoder->DecodeFrame(&stream, kept.size() % 3 == 2 ? nullptr : out.data(), &raw,
                                                   &rawSize);
            fuzz::Check(bytes >= 0 && bytes <= Mp3Decoder::kMaxFrameBytes, "PCM byte count out of range");
            if (!raw) break;
            kept.push_back({std::unique_ptr<u32[]>(raw), (u32(rawSize) + 7) / 4});
            fuzz::Check(kept.size() <= size / 4, "more frames than the bytes can hold");
        }
    }

    // Stored frames, last first, each with up to four frames before it.
    std::vector<Mp3StoredFrame> stored;
    for (const KeptFrame& k : kept) stored.push_back({k.words.get(), k.wordCount});
    for (size_t i = stored.size(); i-- > 0;) {
        const size_t from = i >= Mp3Decoder::kMaxPreroll ? i - Mp3Decoder::kMaxPreroll : 0;
        const i32 bytes = decoder->DecodeFromMemory(stored.data() + from, u32(i - from), stored[i].words,
                                                    stored[i].wordCount, out.data());
        fuzz::Check(bytes >= 0 && bytes <= Mp3Decoder::kMaxFrameBytes, "PCM byte count out of range");
    }
    // The raw input taken as one stored frame, whatever it holds.
    if (size >= 4 && size <= 4 + kMp3MaxBodySize) {
        std::vector<u32> words((size + 7) / 4, 0);
        std::memcpy(words.data(), data, size);
        const i32 bytes = decoder->DecodeFromMemory(words.data(), u32(words.size()), out.data());
        fuzz::Check(bytes >= 0 && bytes <= Mp3Decoder::kMaxFrameBytes, "PCM byte count out of range");
    }
    return budget.Verify("mp3 decoder");
}

PELMARET_FUZZ_ENTRY(FuzzMp3Decoder)
