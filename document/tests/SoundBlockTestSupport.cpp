/*
 * Creates the sound-block fixture: a fresh codec set published through codecSet, a reset
 * wave-format table, and a 64x64 bitmap selected into a memory DC and wrapped in a GrCont canvas.
 * TearDown releases these in reverse order, putting the original bitmap back before deleting the
 * new one.
 */
#include "SoundBlockTestSupport.h"

#include <cmath>

#include "document/DefaultStyles.h"

void SoundBlockTest::SetUp() {
    ChainTest::SetUp();
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    EnsureWaveFormatTable()->Reset();
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 64, 64);
    oldBitmap = SelectObject(dc, bitmap);
    canvas = std::make_unique<GrCont>(nullptr, dc);
}

void SoundBlockTest::TearDown() {
    canvas.reset();
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    codecSet = nullptr;
    codecs.reset();
    ChainTest::TearDown();
}

CharStyle SoundBlockTest::Zoom(i8 horizontal, i8 vertical) const {
    CharStyle s = Style(0);
    s.waveHoriz.SetStored(horizontal);
    s.waveVert.SetStored(vertical);
    return s;
}

std::vector<i16> SoundBlockTest::Tone(i16 amplitude) {
    std::vector<i16> s(240);
    // At 8000 samples a second, 500 Hz is one cycle every 16 samples, so the 240 samples hold
    // exactly 15 cycles.
    for (int i = 0; i < 240; ++i) s[i] = static_cast<i16>(amplitude * std::sin(i * 2 * 3.14159265 * 500 / 8000));
    return s;
}

std::string SoundBlockTest::Record(BlQK* e) {
    CollectingWriter w;
    EXPECT_TRUE(e->Write(&w));
    return std::string(w.bytes.begin(), w.bytes.end());
}
