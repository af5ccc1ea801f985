// Small questions about an element's kind that the position code asks.
#pragma once

#include "document/BlQK.h"
#include "document/ISndBlock.h"

namespace ElementKinds {

inline u32 Type(const BlQK* e) { return e ? e->GetTypeCode() : 0; }
inline bool IsTableTag(const BlQK* e) {
    const u32 t = Type(e);
    return t >= BlQKType::kTable && t <= BlQKType::kCellEnd;
}
inline bool IsParagraphTag(const BlQK* e) { return Type(e) == BlQKType::kParagr; }
inline bool IsParagraphEnd(const BlQK* e) { return Type(e) == BlQKType::kParagrEnd; }
inline bool IsContent(const BlQK* e) { return e && e->IsContent(); }
inline ISndBlock* AsSound(BlQK* e) { return dynamic_cast<ISndBlock*>(e); }
// The elements whose positions the find engine visits: text, and what
// stops a hit (sound, pictures, cells).
inline bool IsSearchable(const BlQK* e) {
    switch (Type(e)) {
    case BlQKType::kWord:
    case BlQKType::kSpace:
    case BlQKType::kParagrEnd:
    case BlQKType::kLp48:
    case BlQKType::kMp3:
    case BlQKType::kImage:
    case BlQKType::kCell:
        return true;
    default:
        return false;
    }
}

}  // namespace ElementKinds
