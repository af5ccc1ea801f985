#include "document/WaveEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "audio/WaveFormatRecord.h"
#include "document/ElementPainting.h"
#include "document/EnvelopeDecoder.h"
#include "foundation/Requirement.h"
#include "foundation/SmallObjectPool.h"
#include "graphics/GrCont.h"
#include "graphics/Selections.h"

i8 CompandSample(i32 v) {
    const i32 magnitude = v < 0 ? -v : v;
    const i32 m = static_cast<i32>(std::sqrt(static_cast<double>(magnitude)));
    const i32 c = m * 128 / 181;
    if (v >= 0) return static_cast<i8>(c > 127 ? 127 : c);
    return static_cast<i8>(-c);
}

void MergeEnvelopePairs(const EnvelopePair* in, u32 m, EnvelopePair* out, u32 n) {
    const u32 r = m / n;
    for (u32 k = 0; k < n; ++k) {
        EnvelopePair p = in[k * r];
        for (u32 j = 1; j < r; ++j) {
            const EnvelopePair& q = in[k * r + j];
            if (q.max > p.max) p.max = q.max;
            if (q.min < p.min) p.min = q.min;
        }
        out[k] = p;
    }
}

namespace {

// At most 128 points (level 7): the arrays are small pool blocks, freed
// without their size.
EnvelopePair* NewPairs(u32 n) {
    Requirement(n != 0 && n <= 128, "BCnP");
    if (n == 0 || n > 128) n = 128;
    EnvelopePair* points = static_cast<EnvelopePair*>(pel::SmallAllocate(n * sizeof(EnvelopePair)));
    for (u32 k = 0; k < n; ++k) new (points + k) EnvelopePair();
    return points;
}

void FreePairs(EnvelopePair* points) { pel::SmallFree(points); }

EnvelopePair ExtremaOf(const EnvelopePair* points, u32 n) {
    EnvelopePair e;
    if (n == 0) return e;
    e = points[0];
    for (u32 k = 1; k < n; ++k) {
        if (points[k].max > e.max) e.max = points[k].max;
        if (points[k].min < e.min) e.min = points[k].min;
    }
    return e;
}

}  // namespace

WaveEnvelope::WaveEnvelope(ISndBlock* owner) : block(owner) {}

WaveEnvelope::WaveEnvelope(ISndBlock* owner, const WaveEnvelope& source) : block(owner) {
    DocumentLockScope lock;
    // A copy takes the points the source is decoded to.
    const_cast<WaveEnvelope&>(source).AwaitPoints();
    Requirement(source.count == 0 || source.base != nullptr, "BCctr1");
    if (source.count != 0 && source.base != nullptr) {
        base = NewPairs(source.count);
        std::memcpy(base, source.base, sizeof(EnvelopePair) * source.count);
        count = source.count;
    }
    if (source.keptCount != 0 && source.kept != nullptr) {
        kept = NewPairs(source.keptCount);
        std::memcpy(kept, source.kept, sizeof(EnvelopePair) * source.keptCount);
        keptCount = source.keptCount;
    }
    extremaKnown = source.extremaKnown;
    extrema = source.extrema;
}

WaveEnvelope::~WaveEnvelope() {
    DocumentLockScope lock;
    if (ticket != 0 && envelopeDecoder != nullptr) envelopeDecoder->Forget(ticket);
    if (levelPoints != base) FreePairs(levelPoints);
    FreePairs(base);
    FreePairs(kept);
}

u8 WaveEnvelope::PointsAt(i8 level) {
    if (level == kNoLevel) return 0;
    if (level <= 0) return 1;
    if (level > kMaxStoredLevel) return 0;
    return static_cast<u8>(1u << level);
}

void WaveEnvelope::ReplaceBase(EnvelopePair* points, u8 n) {
    if (base != levelPoints) FreePairs(base);
    base = points;
    count = n;
}

void WaveEnvelope::KeepBase() {
    if (kept != nullptr || count == 0 || base == nullptr) return;
    if (!extremaKnown) {
        extrema = ExtremaOf(base, count);
        extremaKnown = 1;
    }
    kept = NewPairs(count);
    std::memcpy(kept, base, sizeof(EnvelopePair) * count);
    keptCount = count;
}

void WaveEnvelope::FreeLevelPointsUnlessBase() {
    if (levelPoints != base) FreePairs(levelPoints);
    levelPoints = nullptr;
}

void WaveEnvelope::PointsFromSamples(i32 n, const i16* samples, EnvelopePair* built) {
    if (n >= kSamplePoints) {
        const i32 s = n / kSamplePoints;
        for (i32 k = 0; k < kSamplePoints; ++k) {
            i16 hi = samples[k * s], lo = samples[k * s];
            for (i32 j = 1; j < s; ++j) {
                const i16 v = samples[k * s + j];
                if (v > hi) hi = v;
                if (v < lo) lo = v;
            }
            built[k].max = CompandSample(hi);
            built[k].min = CompandSample(lo);
        }
    } else {
        // Only a damaged record decodes to fewer than 16 values: one value
        // per point, silence after them.
        for (i32 k = 0; k < kSamplePoints; ++k) built[k] = EnvelopePair();
        for (i32 k = 0; k < n && samples != nullptr; ++k) {
            built[k].max = built[k].min = CompandSample(samples[k]);
        }
    }
}

void WaveEnvelope::BuildFromSamples(i32 n, const i16* samples, bool force) {
    // The points are worked out first and stored under the lock, so that a
    // paint on another thread sees either the old array or the new one.
    EnvelopePair built[kSamplePoints];
    PointsFromSamples(n, samples, built);
    DocumentLockScope lock;
    // Points on their way from the decoder are the ones this envelope
    // takes, as if they had been decoded when it asked for them.
    if (ticket != 0 && !force) return;
    if (count == kSamplePoints && !force) return;
    TakeDecodedBase(built);
}

void WaveEnvelope::TakeDecodedBase(const EnvelopePair* built) {
    KeepBase();
    EnvelopePair* points = NewPairs(kSamplePoints);
    std::memcpy(points, built, sizeof(EnvelopePair) * kSamplePoints);
    // An old base that the level still shows stays alive as levelPoints.
    ReplaceBase(points, kSamplePoints);
    if (!extremaKnown) {
        extrema = ExtremaOf(base, count);
        extremaKnown = 1;
    }
}

bool WaveEnvelope::QueueDecoding() {
    if (ticket != 0) return true;
    if (envelopeDecoder == nullptr) return false;
    const u16* frame = block->FrameForEnvelope();
    if (frame == nullptr) return false;
    ticket = envelopeDecoder->Queue(this, frame);
    return true;
}

void WaveEnvelope::ReceivePoints(const EnvelopePair* points) {
    DocumentLockScope lock;
    ticket = 0;
    TakeDecodedBase(points);
    // The level shows what it would have shown had the points been there
    // when it was taken.
    const i8 L = level;
    FreeLevelPointsUnlessBase();
    level = kNoLevel;
    if (L != kNoLevel) SetLevel(L);
}

void WaveEnvelope::AwaitPoints() {
    DocumentLockScope lock;
    if (ticket != 0 && envelopeDecoder != nullptr) envelopeDecoder->Complete(ticket);
    // A decoder that is gone leaves the envelope to decode on the spot.
    if (ticket != 0) {
        ticket = 0;
        const i8 L = level;
        FreeLevelPointsUnlessBase();
        level = kNoLevel;
        if (L != kNoLevel) SetLevel(L);
    }
}

void WaveEnvelope::RebuildFromBlock() {
    const i32 n = block->GetSampleCount();
    std::vector<i16> samples(static_cast<size_t>(std::max(n, kDecodeBufferValues)));
    const WaveFormatRecord* format = nullptr;
    u16 decoded = 0;
    const bool ok = block->Decode(&format, samples.data(), &decoded);
    Requirement(ok, "BCrS0");
    Requirement(decoded != 0, "BCrS1");
    Requirement(format != nullptr && format->Format()->wBitsPerSample == 16, "BCrTS");
    BuildFromSamples(ok ? decoded : 0, samples.data(), true);
}

EnvelopePair WaveEnvelope::GetExtrema() {
    DocumentLockScope lock;
    AwaitPoints();
    if (!extremaKnown) {
        if (count == 0) RebuildFromBlock();
        extrema = ExtremaOf(base, count);
        extremaKnown = 1;
    }
    return extrema;
}

void WaveEnvelope::ClearLevel() {
    const u32 n = level >= 0 ? (1u << level) : 0;
    if (count < n) {
        Requirement(base != levelPoints, "BCiTNB");
        if (base != levelPoints) FreePairs(base);
        base = levelPoints;
        count = static_cast<u8>(n);
    } else {
        FreeLevelPointsUnlessBase();
    }
    level = kNoLevel;
    levelPoints = nullptr;
}

void WaveEnvelope::LeadGroup(i8 L) {
    Requirement(L < 0, "BCiT1B");
    if (level == kNoLevel) {
        Requirement(levelPoints == nullptr, "BCiT1B1");
        FreeLevelPointsUnlessBase();
        levelPoints = NewPairs(1);
    } else if (level <= 0) {
        if (levelPoints == nullptr) levelPoints = NewPairs(1);
    } else {
        const u32 n = 1u << level;
        if (count < n) {
            Requirement(base != levelPoints, "BCiT1B0");
            if (base != levelPoints) FreePairs(base);
            base = levelPoints;
            count = static_cast<u8>(n);
        } else {
            FreeLevelPointsUnlessBase();
        }
        levelPoints = NewPairs(1);
    }
    level = L;
    const EnvelopePair e = GetExtrema();
    if (levelPoints == base) {
        // A one-point level read from a file is its own base; the group point
        // gets an array of its own so that merging leaves the base alone.
        levelPoints = NewPairs(1);
    }
    levelPoints[0] = e;
    groupComplete = 0;
    groupMembers = 1;
}

u8 WaveEnvelope::SetLevel(i8 L) {
    DocumentLockScope lock;
    if (L < kMinLevel) L = kMinLevel;
    if (L > kMaxStoredLevel) L = kMaxStoredLevel;
    if (L >= 0) {
        // Decoding gives 16 points; a finer level than that shows what a
        // stored record held, else the finest level 16 points give.
        while ((1u << L) > kSamplePoints && (1u << L) > count && (1u << L) > keptCount) --L;
        const u8 n = static_cast<u8>(1u << L);
        if (L == level) return n;
        if (ticket != 0) {
            // Still waiting for the decoder: a blank of the new level's size.
            FreeLevelPointsUnlessBase();
            levelPoints = NewPairs(n);
            level = L;
            return n;
        }
        if (n <= keptCount) {
            EnvelopePair* merged = NewPairs(n);
            MergeEnvelopePairs(kept, keptCount, merged, n);
            const u8 m = level >= 0 && levelPoints != nullptr ? static_cast<u8>(1u << level) : 0;
            // Points finer than the base that the level showed become the base.
            if (count < m) ReplaceBase(levelPoints, m);
            FreeLevelPointsUnlessBase();
            levelPoints = merged;
            level = L;
            return n;
        }
        const u8 m = level == kNoLevel ? 1 : (level < 0 ? 0 : static_cast<u8>(1u << level));
        if (n < m) {
            EnvelopePair* merged = NewPairs(n);
            MergeEnvelopePairs(levelPoints, m, merged, n);
            if (count < m) ReplaceBase(levelPoints, m);
            FreeLevelPointsUnlessBase();
            levelPoints = merged;
        } else {
            FreeLevelPointsUnlessBase();
            if (count < n && QueueDecoding()) {
                levelPoints = NewPairs(n);
                level = L;
                return n;
            }
            if (count < n) RebuildFromBlock();
            if (n == count) {
                levelPoints = base;
            } else {
                levelPoints = NewPairs(n);
                MergeEnvelopePairs(base, count, levelPoints, n);
            }
        }
        level = L;
        return n;
    }
    // Whether the block leads a group or joins one follows from the blocks
    // before it, which an edit may have changed since the block took this
    // level: a block that leads is asked again too (its group stays as it
    // is when it still leads).
    // Zoom groups are made of the blocks' extrema: the points are needed
    // now.
    AwaitPoints();
    const u32 walk = (1u << -L) - 1;
    ISndBlock* prev = block->GetPrevBlock();
    for (u32 i = 0; i < walk && prev != nullptr; ++i, prev = prev->GetPrevBlock()) {
        if (!prev->HasEnvelopePoints()) continue;
        if (prev->IsGroupIncomplete()) {
            const EnvelopePair e = GetExtrema();
            prev->AddExtremaToGroup(&e);
        }
        ClearLevel();
        return 0;
    }
    if (level != L) LeadGroup(L);
    return 1;
}

void WaveEnvelope::AddExtremaToGroup(const EnvelopePair* pair) {
    DocumentLockScope lock;
    // A group is led only at a level of kMinLevel or above.
    const bool leads = groupComplete == 0 && levelPoints != nullptr && level < 0 && level >= kMinLevel;
    Requirement(leads, "BCaMSBB");
    if (!leads) return;
    if (pair->max > levelPoints[0].max) levelPoints[0].max = pair->max;
    if (pair->min < levelPoints[0].min) levelPoints[0].min = pair->min;
    ++groupMembers;
    if (groupMembers >= (1 << -level)) groupComplete = 1;
}

bool WaveEnvelope::Read(IRdStream& s) {
    DocumentLockScope lock;
    if (ticket != 0 && envelopeDecoder != nullptr) envelopeDecoder->Forget(ticket);
    ticket = 0;
    Requirement(levelPoints == nullptr, "BCrBC");
    u8 byte = 0;
    if (!s.Read(&byte, 1)) return false;
    const i8 L = static_cast<i8>(byte);
    if (L == kNoLevel) {
        level = kNoLevel;
        return true;
    }
    if (L > kMaxStoredLevel) {
        level = kNoLevel;
        return false;
    }
    const u32 n = L <= 0 ? 1 : (1u << L);
    // The pairs in one read: max then min for each point.
    u8 bytes[2 * 128];
    if (!s.Read(bytes, 2 * n)) {
        level = kNoLevel;
        return false;
    }
    EnvelopePair* points = NewPairs(n);
    for (u32 k = 0; k < n; ++k) {
        points[k].max = static_cast<i8>(bytes[2 * k]);
        points[k].min = static_cast<i8>(bytes[2 * k + 1]);
    }
    FreeLevelPointsUnlessBase();
    FreePairs(base);
    FreePairs(kept);
    kept = nullptr;
    keptCount = 0;
    base = levelPoints = points;
    count = L < 0 ? 0 : static_cast<u8>(n);
    level = L;
    // A stored group point is all the record tells of the block's sound: it
    // stands for the block's extrema, so that the block leading a group
    // again, at this level or another, shows that point rather than what
    // its sound decodes to.
    if (L < 0) {
        extrema = points[0];
        extremaKnown = 1;
    }
    return true;
}

bool WaveEnvelope::Write(IWrStream& s) const {
    DocumentLockScope lock;
    const_cast<WaveEnvelope*>(this)->AwaitPoints();
    const u8 n = Points();
    u8 bytes[1 + 2 * 128];
    bytes[0] = static_cast<u8>(level);
    for (u32 k = 0; k < n; ++k) {
        bytes[1 + 2 * k] = static_cast<u8>(levelPoints[k].max);
        bytes[2 + 2 * k] = static_cast<u8>(levelPoints[k].min);
    }
    return s.Write(bytes, 1 + 2u * n);
}

void WaveEnvelope::PaintColumns(i32 x0, i32 top, i32 centre, i32 bottom, i32 shift, GrCont& gc,
                                const ColourWithInverse& colour, const ColourWithInverse& background) const {
    DocumentLockScope lock;
    const u8 n = Points();
    if (n == 0 || levelPoints == nullptr) return;
    if (ticket != 0) {
        // Not decoded yet: the columns are left blank until the points come.
        ColourPenSelection pen(gc, background);
        for (u32 k = 0; k < n; ++k)
            gc.DrawLine(x0 + static_cast<i32>(k), top, x0 + static_cast<i32>(k), bottom);
        return;
    }
    auto span = [&](u32 k, i32* y0, i32* y1) {
        *y0 = centre - (levelPoints[k].max >> shift);
        *y1 = centre - (levelPoints[k].min >> shift);
        if (*y1 == *y0) *y1 = *y0 + 1;
    };
    i32 y0 = 0, y1 = 0;
    {
        ColourPenSelection pen(gc, colour);
        for (u32 k = 0; k < n; ++k) {
            span(k, &y0, &y1);
            gc.DrawLine(x0 + static_cast<i32>(k), y0, x0 + static_cast<i32>(k), y1);
        }
    }
    ColourPenSelection pen(gc, background);
    for (u32 k = 0; k < n; ++k) {
        const i32 x = x0 + static_cast<i32>(k);
        span(k, &y0, &y1);
        gc.DrawLine(x, top, x, y0);
        gc.DrawLine(x, y1, x, bottom);
    }
}
