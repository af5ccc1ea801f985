// Placeable Windows metafiles: checked and indexed once when loaded, then
// replayed record by record through the layer's GDI whenever the picture is
// drawn. Records the GDI layer has no counterpart for (arcs, ellipses,
// regions, clipping, palettes) are skipped; escapes are never acted on.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/pictures/PictureFrame.h"

namespace pel {

class WmfPicture {
public:
    // Checks the placeable header, the metafile header and every record's
    // bounds; false for anything else, and for a metafile that ends before
    // its end record.
    bool Load(const u8* data, size_t size);

    LONG HimetricWidth() const { return himetricWidth_; }
    LONG HimetricHeight() const { return himetricHeight_; }
    // Replays the records into the frame; dc is the DC whose state the frame
    // was computed from (the caller holds the GDI lock).
    void Play(HDC dc, const PictureFrame& frame) const;

private:
    struct Record {
        u16 function;
        size_t offset;  // of the parameters, into bytes_
        size_t size;    // of the parameters in bytes
        i32 bitmap;     // index into bitmaps_ of a decoded DIB, or -1
    };

    std::vector<u8> bytes_;
    std::vector<Record> records_;
    std::vector<std::unique_ptr<Surface>> bitmaps_;
    RECT bounds_{};  // the placeable header's box in metafile units
    u16 objectSlots_ = 0;
    LONG himetricWidth_ = 0;
    LONG himetricHeight_ = 0;
};

}  // namespace pel
