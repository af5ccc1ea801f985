/*
 * Copies bytes out of a fixed memory buffer through a cursor that advances on each read and that
 * Rewind resets.
 */
#include "audio/DataStreamForCAF.h"

#include <cstring>

u32 DataStreamForCAF::ReadAvailable(void* buf, u32 n) {
    if (n > remaining_)
        return 0;
    if (n) {
        std::memcpy(buf, cursor_, n);
        cursor_ += n;
        remaining_ -= n;
    }
    return n;
}

void DataStreamForCAF::Rewind() {
    cursor_ = start_;
    remaining_ = size_;
}
