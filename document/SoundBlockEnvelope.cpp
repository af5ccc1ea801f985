/*
 * Binds a sound block's wave envelope to the block, its format and a size account. It passes
 * storing, painting and point building on to WaveEnvelope, and only ApplyLevelFromStyle reports to
 * the owner.
 */
#include "document/SoundBlockEnvelope.h"

#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"

SoundBlockEnvelope::SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, ISizeAccount* o)
    : block(b), format(f), owner(o), envelope(b) {}

SoundBlockEnvelope::SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, ISizeAccount* o, i32 n, const i16* samples)
    : SoundBlockEnvelope(b, f, o) {
    Requirement(samples != nullptr, "BCctr0");
    // A null pointer is reported and leaves the envelope as the delegated constructor built it.
    if (samples != nullptr) RebuildFromSamples(n, samples, 1, 16);
}

SoundBlockEnvelope::SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, IRdStream& s, ISizeAccount* o)
    : SoundBlockEnvelope(b, f, o) {
    if (!envelope.Read(s)) s.good = 0;
}

// The envelope is built from the source's envelope but bound to b.
SoundBlockEnvelope::SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, const SoundBlockEnvelope& source)
    : block(b), format(f), owner(source.owner), envelope(b, source.envelope) {}

u8 SoundBlockEnvelope::ApplyLevelFromStyle(const CharStyle* style) {
    const u8 old = envelope.Points();
    const u8 now = envelope.SetLevel(style->waveHoriz.Level());
    // Each point takes two stored bytes, so going from 16 to 32 points accounts +32; with no owner
    // nothing is reported.
    if (now != old && owner != nullptr) owner->AccountSize((i32(now) - i32(old)) * 2);
    return now;
}

void SoundBlockEnvelope::RebuildFromSamples(i32 n, const i16* samples, i32, i32 bits) {
    // The channels argument is not used.
    Requirement(bits == 16, "BCrTS");
    envelope.BuildFromSamples(n, samples);
}

void SoundBlockEnvelope::PaintColumns(const POINT& origin, i32 lineHeight, GrCont& gc, const ColourWithInverse& colour,
                                      const ColourWithInverse& background, const CharStyle& style) const {
    // The vertical level is inverted as 4 minus the style's level; the middle and bottom lie half
    // and all of lineHeight below origin.
    envelope.PaintColumns(origin.x, origin.y, origin.y + lineHeight / 2, origin.y + lineHeight,
                          4 - style.waveVert.Level(), gc, colour, background);
}

void SoundBlockEnvelope::PaintWaveColumns(const POINT& origin, i32 above, i32 height, GrCont& gc,
                                          const ColourWithInverse& colour, const ColourWithInverse& background,
                                          const CharStyle& style) const {
    envelope.PaintColumns(origin.x, origin.y - above, origin.y + height / 2, origin.y + height,
                          4 - style.waveVert.Level(), gc, colour, background);
}
