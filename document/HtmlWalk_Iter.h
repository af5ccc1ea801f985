// The walker of the HTML export: it visits the chain in document order and
// keeps what an element's HTML depends on: the character styles in force and
// the paragraph and table tags passed last.
#pragma once

#include "document/CharStyleStack.h"

class BlQK;
class BlQKTagParagr;
class BlQKTagTable;

class HtmlWalk_Iter {
public:
    explicit HtmlWalk_Iter(BlQK* start);
    HtmlWalk_Iter(BlQK* start, const CharStyle& style);
    virtual ~HtmlWalk_Iter() = default;
    HtmlWalk_Iter(const HtmlWalk_Iter&) = delete;
    HtmlWalk_Iter& operator=(const HtmlWalk_Iter&) = delete;

    // False at the chain's last element. Otherwise the element it leaves
    // becomes the current table or paragraph tag or pushes its style, and the
    // walk moves to the next element.
    bool StepForward();

    BlQK* element;
    CharStyleStack styles;
    BlQKTagParagr* paragraph = nullptr;
    BlQKTagTable* table = nullptr;
};
