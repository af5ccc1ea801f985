// The walker of the HTML export: the element, the character styles entered,
// the paragraph tag and the table tag passed last.
#pragma once

#include "document/CharStyleStack.h"

class BlQK;
class BlQKTagParagr;
class BlQKTagTable;

class HtmlWalk_Iter {
public:
    BlQK* element = nullptr;
    CharStyleStack styles;
    BlQKTagParagr* paragraph = nullptr;
    BlQKTagTable* table = nullptr;

    explicit HtmlWalk_Iter(BlQK* start);
    // False at the chain's last element.
    bool StepForward();
};
