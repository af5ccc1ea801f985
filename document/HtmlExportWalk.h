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

    // Side files replace earlier files of the same names only when the whole
    // export succeeded (CommitSideFiles); otherwise the walk's end abandons
    // them.
    void KeepSideFile(std::unique_ptr<FileBinWr> file);
    bool CommitSideFiles();

private:
    std::vector<std::unique_ptr<FileBinWr>> sideFiles_;
};
