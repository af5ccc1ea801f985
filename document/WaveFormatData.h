// A sound block's one-byte index into the global wave-format table.
#pragma once

#include "foundation/ByteStreams.h"

class WaveFormatRecord;

class WaveFormatData {
public:
    static constexpr u8 kNoFormat = 255;

    u8 index;

    explicit WaveFormatData(u8 i) : index(i) {}
    WaveFormatData(const WaveFormatData&) = default;
    WaveFormatData& operator=(const WaveFormatData&) = default;

    // One byte; a failed read clears the stream's good flag.
    void Read(IRdStream& s);
    bool Write(IWrStream& s) const;

    // The global table's entry. "No format" and an index beyond the table
    // are reported and answer entry 0, the default format, so that no index
    // ever reads outside the table.
    const WaveFormatRecord* Format() const;
    u16 GetSamplesPerSec() const;
    i8 GetChannels() const;
    i8 GetBitsPerSample() const;

protected:
    ~WaveFormatData() = default;
};
