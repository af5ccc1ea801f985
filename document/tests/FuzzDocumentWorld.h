// What the document readers under a fuzzing harness need around them, made
// fresh for one input and put back afterwards, so that no input leaves
// anything behind for the next (the harnesses also run inside the ordinary
// test executable): global style tables holding the default styles, the
// wave-format table holding its default entry alone, a shared graphics
// context, and the readers of every element kind, pictures included.
#pragma once

#include <memory>
#include <string>

#include "win/types.h"

class BlQK;
class DataQK;
class DefaultStyles;
class GrCont;
class StyleTables;

class FuzzDocumentWorld {
public:
    FuzzDocumentWorld();
    ~FuzzDocumentWorld();
    FuzzDocumentWorld(const FuzzDocumentWorld&) = delete;
    FuzzDocumentWorld& operator=(const FuzzDocumentWorld&) = delete;

    // The context pictures are decoded with; lives as long as the process.
    static GrCont& Context();

private:
    std::unique_ptr<StyleTables> tables_;
    std::unique_ptr<DefaultStyles> defaults_;
    StyleTables* savedTables_;
    DefaultStyles* savedDefaults_;
    GrCont* savedContext_;
};

// A private folder for the files a harness writes and reads back, made once
// a process (in memory-backed /dev/shm where there is one) and removed at
// exit; no '/' at the end.
const std::string& FuzzScratchFolder();

// Chain checks shared by the harnesses; each reports through fuzz::Fail.
// Links run both ways and end at first and last; positions follow lengths
// from 0 (a word read from a record of length 0 takes none); the size account is the sum of the stored sizes.
void CheckChainConsistent(const DataQK& d);
// Every style index an element carries is inside the global tables and every
// sound block's wave-format index inside the global wave-format table.
void CheckIndexesInTables(const DataQK& d);
