// The walk of one HTML export: the walker followed by the export's picture
// counter and the side files its pictures wrote.
#pragma once

#include <memory>
#include <vector>

#include "document/HtmlWalk_Iter.h"

class FileBinWr;

class HtmlExportWalk : public HtmlWalk_Iter {
public:
    HtmlExportWalk(BlQK* start, const CharStyle& style);
    ~HtmlExportWalk() override;

    // Raised by each picture before it names its side file: the first
    // picture of an export gets 0.
    i32 pictureCounter = -1;

    // A side file whose bytes are all written: it is finished (written out
    // and closed, so that a document with many pictures never runs out of
    // descriptors) and waits for CommitSideFiles, which puts it in place of
    // an earlier file of its name; without the commit the walk's end
    // abandons it. False when it cannot be finished.
    bool KeepSideFile(std::unique_ptr<FileBinWr> file);
    bool CommitSideFiles();

    // Why the first side file that could not be created was refused (the
    // system's error code); 0 while every one could be.
    u32 sideFileError = 0;

private:
    std::vector<std::unique_ptr<FileBinWr>> sideFiles_;
};
