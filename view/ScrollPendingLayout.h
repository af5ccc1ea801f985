// What remains of a layout made in pieces (see Scroll::LayoutPending).
#pragma once

#include <vector>

#include "document/CharStyle.h"
#include "document/ElemPos.h"
#include "view/ScrLineList.h"
#include "view/Scroll.h"

class BlQKTagParagr;

struct Scroll::PendingLayout {
    // The lines after those in the list: from tailPos, with the running
    // style and the paragraph there, to the end kind. bottom is the height
    // of the lines in the list.
    bool tailOpen = false;
    ElemPos tailPos;
    CharStyle tailStyle;
    BlQKTagParagr* tailParagraph = nullptr;
    i32 bottom = 0;

    // A re-wrap begins at the paragraph of the reading place: the lines
    // before it, from the document start up to the ordinal where the list
    // begins, are built aside and put in front once they are all made, so
    // that the lines in the list keep their places until then.
    bool headOpen = false;
    u32 headStop = 0;
    ElemPos headPos;
    CharStyle headStyle;
    BlQKTagParagr* headParagraph = nullptr;
    ScrLineList head;
    i32 headHeight = 0;

    // What a re-wrap gives back once everything is laid out: the caret's
    // ordinal, the selection's ends, where each view read.
    bool rewrap = false;
    u32 caretOrdinal = 0;
    bool hadSelection = false;
    u32 selBegin = 0;
    u32 selEnd = 0;
    std::vector<ReadingPlace> places;
};
