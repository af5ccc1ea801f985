// What a recording in progress shows at the caret: the recorded blocks
// collected in a fragment of their own (not yet part of the document) and
// where the next block is drawn. Blocks are drawn left to right from the
// caret point, wrapping at the right limit of the text area onto new lines
// a sound block high, spaced by the paragraph's line margin.
#pragma once

#include "document/CharStyle.h"
#include "document/StyleParagr.h"
#include "win/types.h"

class BlQK;
class DataQK;
class Scroll_Iter;
class Scroll;

class RecordingInsertState {
public:
    // At the position (the caret); the fragment is new and empty.
    RecordingInsertState(const Scroll_Iter& at, Scroll* model);
    // A fragment still held is freed, its link into the document cleared
    // first.
    ~RecordingInsertState();
    RecordingInsertState(const RecordingInsertState&) = delete;
    RecordingInsertState& operator=(const RecordingInsertState&) = delete;

    // The fragment's first block points back into the document only for
    // its position and zoom group; the link is cut before the fragment
    // changes hands or is freed.
    void UnlinkFragment();

    BlQK* element = nullptr;
    DataQK* fragment = nullptr;
    i32 x = 0;
    i32 y = 0;
    i32 left = 0;
    i32 right = 0;
    i32 documentHeight = 0;
    CharStyle charStyle;
    StyleParagr paragraphStyle;
    i32 lineHeight = 0;
    i32 soundHeight = 0;
    i32 spaceAbove = 0;
    i32 lineGap = 0;
};
