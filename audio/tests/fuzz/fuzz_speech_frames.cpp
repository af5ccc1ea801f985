// The speech decoder over arbitrary stored frames: any nine words decode to
// 240 samples without reading or writing outside its state, the decoder's
// memories stay usable (a frame of silence after the hostile ones decodes),
// and frame by frame and all at once give the same samples.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/Codec_LP48_9sh.h"
#include "audio/Lp48Frame.h"
#include "foundation/testsupport/FuzzHarness.h"

int FuzzSpeechFrames(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 16, 64 * 1024));
    // At most 64 frames: longer inputs say nothing new and slow the search.
    const size_t frames = std::min<size_t>(size / Lp48Frame::kBytes, 64);
    std::vector<u16> words(frames * Lp48Frame::kWords);
    for (size_t f = 0; f < frames; ++f) {
        const Lp48Frame frame = Lp48Frame::FromBytes(data + f * Lp48Frame::kBytes);
        std::memcpy(&words[f * Lp48Frame::kWords], frame.words, sizeof frame.words);
    }

    auto oneByOne = std::make_unique<Codec_LP48_9sh>();
    auto allAtOnce = std::make_unique<Codec_LP48_9sh>();
    std::vector<i16> a(frames * Lp48Frame::kSamples), b(frames * Lp48Frame::kSamples);
    for (size_t f = 0; f < frames; ++f) {
        const i16* own = nullptr;
        u16 count = 0;
        oneByOne->DecompressFrameOwnBuffer(&own, &count, &words[f * Lp48Frame::kWords]);
        fuzz::Check(own != nullptr && count == Lp48Frame::kSamples, "own buffer frame size");
        std::memcpy(&a[f * Lp48Frame::kSamples], own, Lp48Frame::kSamples * sizeof(i16));
    }
    if (frames) allAtOnce->Decompress(b.data(), words.data(), i16(words.size()));
    fuzz::Check(a == b, "frame by frame and all at once differ");

    const u16 silence[Lp48Frame::kWords] = {};
    i16 after[Lp48Frame::kSamples];
    oneByOne->DecompressFrame(after, silence);
    return budget.Verify("speech decoder");
}

PELMARET_FUZZ_ENTRY(FuzzSpeechFrames)
