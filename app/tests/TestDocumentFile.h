// Writes a .pmt document built in memory for the app's tests, with process
// objects of its own that are gone again afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TestDocumentContent {
    // Paragraphs of 30 words each.
    int paragraphs = 4;
    // The paragraph of sound blocks (CELP, 240 samples each) follows the
    // paragraph of this index; none when no paragraph has it.
    int soundAfter = 2;
    int soundBlocks = 30;
    // The sound blocks hold these samples (8000 Hz), 240 a block, from the
    // start again when they run out; none: a tone of rising and falling
    // loudness.
    std::vector<std::int16_t> sound{};
    // A 2 x 2 table of one word a cell and a paragraph holding a 16 x 16
    // picture between two words, both after the first paragraph.
    bool tableAndPicture = false;
    // The table's first row is one cell over both columns.
    bool combinedFirstRow = false;
    // The table's first column is one cell over both rows.
    bool combinedFirstColumn = false;
};

// False (with a test failure) when the document could not be saved.
bool WriteTestDocument(const std::string& path, const TestDocumentContent& content);

// A 2 x 2 24-bit BMP, all white.
std::string WhiteBmp();

// A short document of the kind a person writes: a heading, a paragraph
// with bold, italic, underlined and red words, a 2 x 2 table, a paragraph
// holding a 64 x 64 picture, and a paragraph of 150 sound blocks between two
// of text.
bool WriteSampleDocument(const std::string& path);

// What a stored document holds, read back with process objects of its own:
// its words in order as 8-bit text, its text as UTF-16 (the words' units, a
// blank for each space, a line feed between paragraphs), the nine words of
// each CELP block's frame, its paragraphs, and the column and row counts of
// each table.
struct StoredDocumentContent {
    bool read = false;
    std::vector<std::string> words;
    std::u16string text;
    std::vector<std::vector<std::uint16_t>> frames;
    int paragraphs = 0;
    std::vector<std::pair<int, int>> tables;
};
StoredDocumentContent ReadStoredDocument(const std::string& path);
