// Selection marks in two bits of an element, for the kinds a text holds by
// the million (words and spaces). A selection marks every element between
// its ends whole and only the few elements at its ends (and at the ends of
// its runs in table cells) in part, so an element keeps a state of two bits
// and the parts live in one side table, keyed by the element.
//
// The whole state stands for [0, the length at the time it was set): an
// element whose length changes while marked whole calls BeforeLengthChange
// first, so that it keeps answering the extent it was given.
#pragma once

#include "document/BlQK.h"

namespace compact_marks {

constexpr u32 kNone = 0;
constexpr u32 kWhole = 1;
constexpr u32 kPart = 2;

// The part kept for an element in state kPart.
MarkRange PartOf(const BlQK* e);
// Keeps the part of e / forgets it (nothing when none is kept).
void KeepPart(const BlQK* e, MarkRange marks);
void DropPart(const BlQK* e);
// Parts in the side table (tests see that they do not pile up).
std::size_t PartCount();

// The marks of an element of the given state and length.
inline MarkRange Get(const BlQK* e, u32 state, u32 length) {
    if (state == kNone)
        return {};
    if (state == kWhole)
        return {0, length};
    return PartOf(e);
}

// Sets the marks of e; the state it keeps from now on.
inline u32 Set(const BlQK* e, u32 state, u32 length, MarkRange marks) {
    if (marks.start == 0 && (marks.end == 0 || marks.end == length)) {
        if (state == kPart)
            DropPart(e);
        return marks.end == 0 ? kNone : kWhole;
    }
    KeepPart(e, marks);
    return kPart;
}

// The state after the length of e changes from length: a whole mark
// becomes the part it covered.
inline u32 BeforeLengthChange(const BlQK* e, u32 state, u32 length) {
    if (state != kWhole)
        return state;
    KeepPart(e, {0, length});
    return kPart;
}

// An element that goes forgets its part.
inline void Forget(const BlQK* e, u32 state) {
    if (state == kPart)
        DropPart(e);
}

}  // namespace compact_marks
