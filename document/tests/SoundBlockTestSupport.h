// A fresh codec set, style tables and wave-format table for sound-block
// tests, with a small canvas to paint on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "audio/CodecSet.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/WaveFormatTable.h"
#include "graphics/GrCont.h"

class SoundBlockTest : public ChainTest {
public:
    void SetUp() override;
    void TearDown() override;

    // A style of the default one with the given wave zooms.
    CharStyle Zoom(i8 horizontal, i8 vertical = 0) const;
    // 240 samples of a 500 Hz tone of the given amplitude.
    static std::vector<i16> Tone(i16 amplitude);
    static std::string Record(BlQK* e);

    std::unique_ptr<CodecSet> codecs;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> canvas;
};
