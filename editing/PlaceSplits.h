// Places of the chain read as an element and an offset before a change,
// and the words split at several of them at once: the rightmost first, so
// that the element and offset of a place to its left stay valid.
#pragma once

#include "win/types.h"

class BlQK;
class CommandFrame;
class DataQK;

struct ChainPlace {
    u32 ordinal = 0;
    BlQK* element = nullptr;
    u32 offset = 0;
    // After SplitPlaces: the element now starting at the place.
    BlQK* at = nullptr;
};

ChainPlace PlaceAt(const CommandFrame& f, u32 ordinal);
// False (nothing split) when a place has no element.
bool SplitPlaces(DataQK& document, ChainPlace* places[], int n);
// The end of an element: its position plus its length.
u32 EndOf(const BlQK* e);
// A place on a paragraph's start tag, where a selection made with the
// mouse from a line's start or a drop at a line's start may stand, read as
// the place just after the tag: text goes inside the paragraph.
u32 InsideParagraph(const CommandFrame& f, u32 ordinal);
