// Documents laid out in a view model with the default styles alone, OLE
// started on the headless display, and the blocks of data objects as bytes.
#pragma once

#include <string>
#include <vector>

#include "view/tests/CaretFixture.h"
#include "win/ole.h"

class ClipboardFixture : public CaretFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // A new document of default-styled paragraphs holding the texts ("" an
    // empty paragraph), laid out and shown.
    void Document(const std::vector<std::string>& paragraphs);
    // The block a data object gives for a format; empty when GetData fails.
    static std::vector<u8> Block(IDataObject* data, CLIPFORMAT format);
    // The records of every element of a chain.
    static std::vector<u8> Records(DataQK& chain);
    // A chain as text: words as themselves, "_" a space, "|" a paragraph
    // end, "P" a paragraph tag, "S" a style post, "[" "]" a table's tags,
    // "?" any other element.
    static std::string Describe(const DataQK& chain);
};

std::vector<u8> HexBytes(const std::string& text);
std::string ToHex(const std::vector<u8>& bytes);
