// Writes a .pmt document built in memory for the app's tests, with process
// objects of its own that are gone again afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestDocumentContent {
    // Paragraphs of 30 words each.
    int paragraphs = 4;
    // The paragraph of sound blocks (CELP, 240 samples each) follows the
    // paragraph of this index; none when no paragraph has it.
    int soundAfter = 2;
    int soundBlocks = 30;
    // A 2 x 2 table of one word a cell and a paragraph holding a 16 x 16
    // picture between two words, both after the first paragraph.
    bool tableAndPicture = false;
    // The table's first row is one cell over both columns.
    bool combinedFirstRow = false;
};

// False (with a test failure) when the document could not be saved.
bool WriteTestDocument(const std::string& path, const TestDocumentContent& content);

// What a stored document holds, read back without a window: its words in
// order as 8-bit text and the nine words of each CELP block's frame.
struct StoredDocumentContent {
    bool read = false;
    std::vector<std::string> words;
    std::vector<std::vector<std::uint16_t>> frames;
};
StoredDocumentContent ReadWordsAndFrames(const std::string& path);
