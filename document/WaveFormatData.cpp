/*
 * Stores a sound block's wave format as one byte, and turns that byte into its record in the
 * global format table (created on first use). The getters read rate, channels and bit depth from
 * that record.
 */
#include "document/WaveFormatData.h"

#include "document/WaveFormatTable.h"
#include "foundation/Requirement.h"

void WaveFormatData::Read(IRdStream& s) {
    if (!s.Read(&index, 1)) s.good = 0;
}

bool WaveFormatData::Write(IWrStream& s) const {
    Requirement(index != kNoFormat, "SBgSPS0");
    return s.Write(&index, 1);
}

const WaveFormatRecord* WaveFormatData::Format() const {
    Requirement(index != kNoFormat, "SBgSPS");
    WaveFormatTable* table = EnsureWaveFormatTable();
    // kNoFormat is sent to Get as 0.
    return table->Get(index == kNoFormat ? 0 : index);
}

u16 WaveFormatData::GetSamplesPerSec() const { return static_cast<u16>(Format()->Format()->nSamplesPerSec); }

i8 WaveFormatData::GetChannels() const { return static_cast<i8>(Format()->Format()->nChannels); }

i8 WaveFormatData::GetBitsPerSample() const { return static_cast<i8>(Format()->Format()->wBitsPerSample); }
