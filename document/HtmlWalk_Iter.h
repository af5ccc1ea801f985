// The walker of the HTML export: it visits the chain in document order and
// keeps what an element's HTML depends on: the character styles in force,
// the current paragraph and table tags, and the export's picture counter
// with the side files written so far.
#pragma once

#include <memory>
#include <vector>

#include "document/CharStyleStack.h"

class BlQK;
class BlQKTagParagr;
class FileBinWr;

class HtmlWalk_Iter {
public:
    HtmlWalk_Iter(BlQK* start, const CharStyle& style);
    ~HtmlWalk_Iter();
    HtmlWalk_Iter(const HtmlWalk_Iter&) = delete;
    HtmlWalk_Iter& operator=(const HtmlWalk_Iter&) = delete;

    // False at the chain's last element. Otherwise the element it leaves
    // becomes the current table or paragraph tag or pushes its style, and the
    // walk moves to the next element.
    bool StepForward();

    BlQK* element;
    CharStyleStack styles;
    BlQKTagParagr* paragraph = nullptr;
    BlQK* table = nullptr;
    // Raised by each picture before it names its side file: the first
    // picture of an export gets 0.
    i32 pictureCounter = -1;

    // Side files written during the walk. They replace earlier files of the
    // same names only when the whole export succeeded (CommitSideFiles);
    // otherwise the walker's end abandons them.
    void KeepSideFile(std::unique_ptr<FileBinWr> file);
    bool CommitSideFiles();

private:
    std::vector<std::unique_ptr<FileBinWr>> sideFiles_;
};
