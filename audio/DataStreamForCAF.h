// DataStreamForCAF: the read-what-is-available stream over one stored raw
// MP3 frame in memory. A read of more bytes than remain reads nothing.
#pragma once

#include "foundation/ByteStreams.h"

class DataStreamForCAF : public InterfDataStream {
public:
    DataStreamForCAF(const void* data, u32 size)
        : start_(static_cast<const u8*>(data)), size_(size), cursor_(start_), remaining_(size) {}

    u32 ReadAvailable(void* buf, u32 n) override;
    void Rewind() override;
    u32 Remaining() const { return remaining_; }

private:
    const u8* start_;
    u32 size_;
    const u8* cursor_;
    u32 remaining_;
};
