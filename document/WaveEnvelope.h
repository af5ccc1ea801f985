// The wave envelope of a sound block: companded (max, min) points of its
// sound at the block's current horizontal zoom level. Level L >= 0 shows 2^L
// points; a negative level gathers up to 2^-L consecutive blocks of one kind
// into a zoom group whose first block shows one point for all of them.
//
// base holds the finest points known (count pairs); levelPoints the points of
// the current level, possibly the very array of base. Points that came with
// the block (a stored record, or its own samples) outrank decoded ones: once
// decoding replaces such a base, its points stay in kept (keptCount pairs),
// and every level they cover is merged from them, so that a level left and
// taken again shows the very points it showed before. Both arrays are
// replaced and freed only under documentLock, under which every paint runs,
// so a paint never reads an array being freed.
#pragma once

#include "document/ISndBlock.h"
#include "foundation/ByteStreams.h"

class GrCont;
class ColourWithInverse;

// Square-root companding of a 16-bit sample into a signed byte.
i8 CompandSample(i32 v);

class WaveEnvelope {
public:
    static constexpr i8 kNoLevel = -128;
    // Points built from decoded samples.
    static constexpr u8 kSamplePoints = 16;
    // The finest and coarsest levels the envelope takes: 2^7 points fit the
    // byte-wide counts and 2^7 blocks the byte-wide group counter.
    static constexpr i8 kMaxStoredLevel = 7;
    static constexpr i8 kMinLevel = -7;
    // Values a block decodes to at most (the player's feeder buffer).
    static constexpr i32 kDecodeBufferValues = 20000;

    ISndBlock* block;
    u8 count = 0;
    i8 level = kNoLevel;
    EnvelopePair* base = nullptr;
    EnvelopePair* levelPoints = nullptr;
    u8 groupMembers = 0;
    u8 groupComplete = 1;
    u8 extremaKnown = 0;
    EnvelopePair extrema;
    // Never shown directly: a level taken from them gets an array of its own.
    EnvelopePair* kept = nullptr;
    u8 keptCount = 0;
    // Non-zero while the points of a decoding are to come from the
    // program's EnvelopeDecoder: the level's points are then a blank
    // placeholder of the level's size.
    u32 ticket = 0;

    explicit WaveEnvelope(ISndBlock* owner);
    // For a copied block: the base and extrema, no level.
    WaveEnvelope(ISndBlock* owner, const WaveEnvelope& source);
    ~WaveEnvelope();
    WaveEnvelope(const WaveEnvelope&) = delete;
    WaveEnvelope& operator=(const WaveEnvelope&) = delete;

    // Points of a level: 0 for none, 1 for L <= 0, 2^L above.
    static u8 PointsAt(i8 level);
    u8 Points() const { return PointsAt(level); }
    i32 StoredSize() const { return 1 + 2 * Points(); }

    // 16 points from n values taken as they come (interleaved channels
    // together); nothing when the base already is the 16-point array unless
    // force is set.
    void BuildFromSamples(i32 n, const i16* samples, bool force = false);
    // Decodes the block and builds 16 points from its samples; with the
    // program's decoder, a CELP block's points come from it later.
    void RebuildFromBlock();
    // The 16 points of n values taken as they come (n >= 16; fewer, one
    // value per point, the rest silence).
    static void PointsFromSamples(i32 n, const i16* samples, EnvelopePair* points);
    // The decoder's points for the waiting envelope: what RebuildFromBlock
    // would have built, and the level shown from them.
    void ReceivePoints(const EnvelopePair* points);
    // A waiting envelope gets its points now (the decoder is waited for).
    void AwaitPoints();
    EnvelopePair GetExtrema();
    // Takes level L; the number of points the block now shows.
    u8 SetLevel(i8 L);
    void AddExtremaToGroup(const EnvelopePair* pair);
    bool IsGroupIncomplete() const { return groupComplete == 0; }

    // Stream form: the level byte, then the points of the level. A failed
    // read leaves no points and level none.
    bool Read(IRdStream& s);
    bool Write(IWrStream& s) const;

    // One column per point at x = x0 + k, from top to bottom around centre;
    // shift is 4 minus the vertical zoom level.
    void PaintColumns(i32 x0, i32 top, i32 centre, i32 bottom, i32 shift, GrCont& gc,
                      const ColourWithInverse& colour, const ColourWithInverse& background) const;

private:
    void ClearLevel();
    void LeadGroup(i8 L);
    void ReplaceBase(EnvelopePair* points, u8 n);
    void FreeLevelPointsUnlessBase();
    // Asks the program's decoder for the points; false without one or for a
    // block it cannot decode.
    bool QueueDecoding();
    // The base becomes the 16 points (decoded from the block), the current
    // one kept as BuildFromSamples keeps it.
    void TakeDecodedBase(const EnvelopePair* points);
    // Before a decoded base replaces the current one: keeps it unless a base
    // was kept before (a later base is decoded, or merged from kept points).
    void KeepBase();
};

// Pairs k of the output take the largest max and the smallest min of input
// pairs k*r .. k*r + r - 1, r = m / n (both powers of two, n <= m).
void MergeEnvelopePairs(const EnvelopePair* in, u32 m, EnvelopePair* out, u32 n);
