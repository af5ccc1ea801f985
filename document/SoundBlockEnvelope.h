// The envelope member of a sound block: the wave envelope bound to its block,
// the block's format index and the content that accounts the block's stored
// size, which changes with the envelope's level.
#pragma once

#include "document/WaveEnvelope.h"
#include "win/types.h"

class CharStyle;
class ColourWithInverse;
class GrCont;
class ISizeAccount;
class WaveFormatData;

class SoundBlockEnvelope {
public:
    ISndBlock* block;
    WaveFormatData* format;
    ISizeAccount* owner;
    WaveEnvelope envelope;

    SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, ISizeAccount* o);
    // Points built from n samples (16-bit).
    SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, ISizeAccount* o, i32 n, const i16* samples);
    // Read from a stored record; a failed read clears the stream's good flag.
    SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, IRdStream& s, ISizeAccount* o);
    // For a copied block: bound to it, reporting to the source's owner until
    // the copy is linked somewhere.
    SoundBlockEnvelope(ISndBlock* b, WaveFormatData* f, const SoundBlockEnvelope& source);

    i32 StoredSize() const { return envelope.StoredSize(); }
    bool Write(IWrStream& s) const { return envelope.Write(s); }
    bool HasPoints() const { return envelope.Points() != 0; }
    u8 PointsAtLevel() const { return envelope.Points(); }
    // Takes the style's horizontal zoom and accounts the change of stored
    // size to the owner; the block's width in pixels.
    u8 ApplyLevelFromStyle(const CharStyle* style);
    EnvelopePair GetExtrema() { return envelope.GetExtrema(); }
    // While decoding: the base becomes the 16 points of these samples unless
    // it already is.
    void RebuildFromSamples(i32 n, const i16* samples, i32 channels, i32 bits);
    void AddExtremaToGroup(const EnvelopePair* pair) { envelope.AddExtremaToGroup(pair); }
    bool IsGroupIncomplete() const { return envelope.IsGroupIncomplete(); }

    // Columns across a line of lineHeight from origin.
    void PaintColumns(const POINT& origin, i32 lineHeight, GrCont& gc, const ColourWithInverse& colour,
                      const ColourWithInverse& background, const CharStyle& style) const;
    // Columns of the live recording picture: `above` pixels above origin.
    void PaintWaveColumns(const POINT& origin, i32 above, i32 height, GrCont& gc, const ColourWithInverse& colour,
                          const ColourWithInverse& background, const CharStyle& style) const;
};
