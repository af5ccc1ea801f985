// An element one position long whose stored record is its type byte alone:
// the space, the paragraph end, the frame tags and the table's end, row and
// cell-end tags. A kind that writes plain text beside its byte overrides
// Write; the payload size is the base's, the one stored byte.
#pragma once

#include "document/BlQK.h"

template <u32 Type>
class BlQKTypeByteTag : public BlQK {
public:
    // The payload reader: there is no payload.
    bool ReadPayload(IRdStream*) { return true; }

    u32 GetTypeCode() const override { return Type; }
    u32 GetStoredSize() const override { return 1; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override { return WriteTypeByte(s); }
};
