/*
 * Turns a line's two ends into ordinals, and sums its extent and end element types into a
 * fingerprint.
 */
#include "view/IScrLine.h"

#include "document/BlQK.h"

u32 IScrLine::StartOrdinal() const { return startElement ? startElement->position + startOffset : 0; }

u32 IScrLine::EndOrdinal() const { return endElement ? endElement->position + endOffset : 0; }

// A plain sum, so different lines can share one fingerprint.
u32 IScrLine::Signature() const {
    u32 s = 0;
    if (startElement)
        s += startElement->position + startElement->GetTypeCode();
    s += startOffset;
    if (endElement)
        s += endElement->position + endElement->GetTypeCode();
    s += endOffset;
    return s;
}
