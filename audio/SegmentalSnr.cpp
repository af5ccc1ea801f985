/*
 * Measures coded speech against its reference as a segmental SNR, and runs a full encode and
 * decode round trip to get both signals. RoundTripSnr collects the encoder's working input and the
 * decoder's output frame by frame. It aligns them by half a frame and passes them to SegmentalSnr,
 * which scores each 240-sample segment and averages the scores.
 */
#include "audio/SegmentalSnr.h"

#include "audio/Codec_LP48_9sh.h"

#include <algorithm>
#include <cmath>
#include <memory>

double SegmentalSnr(const float* reference, const float* coded, size_t n)
{
    constexpr size_t kSegment = 240;
    // A partial last segment is never measured; with n below 240 there are no segments, and the
    // result is -10.
    const size_t segments = n / kSegment;
    std::vector<double> signal(segments);
    std::vector<double> noise(segments);
    double loudest = 0.0;
    for (size_t s = 0; s < segments; ++s) {
        double e = 0.0;
        double d = 0.0;
        for (size_t i = s * kSegment; i < (s + 1) * kSegment; ++i) {
            e += static_cast<double>(reference[i]) * reference[i];
            const double diff = static_cast<double>(reference[i]) - coded[i];
            d += diff * diff;
        }
        signal[s] = e;
        noise[s] = d;
        loudest = std::max(loudest, e);
    }
    double sum = 0.0;
    size_t counted = 0;
    for (size_t s = 0; s < segments; ++s) {
        // Silent segments are skipped, and so are segments with less than a ten-thousandth of the
        // loudest segment's energy (40 dB down), so pauses do not pull the mean down.
        if (signal[s] <= 0.0 || signal[s] < loudest * 1e-4)
            continue;
        // Example: energy 100 against error energy 1 gives 20 dB. An exact match has no error and
        // scores the ceiling of 35.
        const double snr = noise[s] > 0.0 ? 10.0 * std::log10(signal[s] / noise[s]) : 35.0;
        sum += std::clamp(snr, -10.0, 35.0);
        ++counted;
    }
    return counted ? sum / counted : -10.0;
}

double RoundTripSnr(const std::vector<i16>& pcm, bool stochasticSearch)
{
    auto encoder = std::make_unique<Codec_LP48_9sh>();
    encoder->State().stochasticSearch = stochasticSearch;
    return RoundTripSnr(*encoder, pcm, 0);
}

double RoundTripSnr(Codec_LP48_9sh& encoder, const std::vector<i16>& pcm, size_t skipFrames)
{
    constexpr int kFrame = Lp48Frame::kSamples;
    const size_t frames = pcm.size() / kFrame;
    auto decoder = std::make_unique<Codec_LP48_9sh>();
    decoder->State().rawSynthesis = true;
    std::vector<float> input(frames * kFrame);
    std::vector<float> output(frames * kFrame);
    for (size_t k = 0; k < frames; ++k) {
        u16 words[Lp48Frame::kWords];
        i16 decoded[kFrame];
        encoder.CompressFrame(words, &pcm[k * kFrame]);
        // The reference is the encoder's own processed input for the frame, not the raw PCM.
        std::copy(encoder.State().curInput, encoder.State().curInput + kFrame, &input[k * kFrame]);
        decoder->DecompressFrame(decoded, words);
        std::copy(decoded, decoded + kFrame, &output[k * kFrame]);
    }
    // Decoded sample i is the coded input sample i - 120.
    constexpr size_t kLag = kFrame / 2;
    const size_t from = skipFrames * kFrame;
    // Example with 10 frames of 240 and skipFrames 2: from is 480, and 2400 - 480 - 120 = 1800
    // samples are compared, which is 7 whole segments.
    if (output.size() <= from + kLag)
        return -10.0;
    return SegmentalSnr(input.data() + from, output.data() + from + kLag, output.size() - from - kLag);
}
