// Windows multimedia declarations used by the editor: wave formats.
#pragma once

#include "win/types.h"

#define WAVE_FORMAT_PCM 0x0001
#define WAVE_FORMAT_MPEGLAYER3 0x0055

// One sound format; 18 bytes with no padding, followed by cbSize extra bytes
// when a format carries them.
#pragma pack(push, 1)
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX;
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
