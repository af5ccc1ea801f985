// Hand-made MPEG audio frames for the frame reader, decoder and probe tests.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace mp3test {

// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, stereo: 417 bytes.
constexpr u8 kL3Stereo44k[4] = {0xFF, 0xFB, 0x90, 0x00};
// MPEG 2 Layer III, 32 kbit/s, 22050 Hz, mono: 104 bytes.
constexpr u8 kL3Mono22k[4] = {0xFF, 0xF3, 0x40, 0xC0};
// MPEG 1 Layer II, 128 kbit/s, 44100 Hz, stereo: 417 bytes.
constexpr u8 kL2Stereo44k[4] = {0xFF, 0xFD, 0x80, 0x00};

// A frame of the given header whose body bytes are seed, seed+1, ...
// (a zero body when seed is negative).
std::vector<u8> Frame(const u8* header, int seed = -1);

// Bytes of a file: the concatenation of the parts.
std::vector<u8> Join(const std::vector<std::vector<u8>>& parts);

// The bytes of a fixture under PELMARET_TEST_DATA.
std::vector<u8> Fixture(const std::string& name);

}  // namespace mp3test
