// Segmental signal-to-noise ratio of coded speech: segments of 240 samples,
// each segment's SNR clamped to [-10, 35] dB, segments more than 40 dB below
// the loudest segment left out, the rest averaged.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <vector>

double SegmentalSnr(const float* reference, const float* coded, size_t n);

// Codes the samples (whole frames; a partial last frame is dropped) with a
// fresh codec, decodes them with another fresh codec without the post-filter
// and output high-pass, and measures the decoded sound against the encoder's
// own high-passed input, 120 samples earlier. stochasticSearch off is for
// tests only.
double RoundTripSnr(const std::vector<i16>& pcm, bool stochasticSearch = true);

// The same with a given encoder, whose state runs on; the first skipFrames
// frames are coded but not measured.
class Codec_LP48_9sh;
double RoundTripSnr(Codec_LP48_9sh& encoder, const std::vector<i16>& pcm, size_t skipFrames);
