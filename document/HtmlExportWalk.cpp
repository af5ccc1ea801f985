/*
 * Holds the export's finished picture side files and puts them all in place together, when
 * CommitSideFiles runs after the page was written.
 */
#include "document/HtmlExportWalk.h"

#include "foundation/FileStreams.h"

HtmlExportWalk::HtmlExportWalk(BlQK* start, const CharStyle& style) : HtmlWalk_Iter(start, style) {}

HtmlExportWalk::~HtmlExportWalk() = default;

bool HtmlExportWalk::KeepSideFile(std::unique_ptr<FileBinWr> file) {
    if (!file->Finish())
        return false;
    sideFiles_.push_back(std::move(file));
    return true;
}

bool HtmlExportWalk::CommitSideFiles() {
    bool ok = true;
    for (auto& f : sideFiles_)
        ok = f->Commit() && ok;
    sideFiles_.clear();
    return ok;
}
