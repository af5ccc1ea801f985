// Builds element chains for editing tests and benchmarks: "ab c" is a word,
// a space and a word; tables hold one or more paragraphs per cell ('|'
// separates them). Every element is appended, so numbered and accounted.
#pragma once

#include <string>
#include <vector>

#include "document/CharStyle.h"
#include "document/StyleParagr.h"
#include "view/testsupport/TestElements.h"
#include "win/types.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableCell;
class DataQK;
class GrCont;

class DocumentBuilder {
public:
    // Paragraphs in `face` unless told otherwise.
    DocumentBuilder(DataQK& document, const CharStyle& face) : doc(document), face(face) {}

    BlQK* Append(BlQK* e);
    void Frame();
    void FrameEnd();
    // A paragraph tag with the default style reference (as a new document
    // has), or in a character and paragraph style.
    void DefaultParagraph();
    void Paragraph();
    void Paragraph(const CharStyle& style, const StyleParagr& paragraphStyle);
    void ParagraphEnd();
    void Text(const std::string& text);
    void Text(const std::u16string& text);
    void StylePost(const CharStyle& style);
    // CELP blocks of a tone; the first one is encoded, the others copied.
    void Sound(int blocks);
    // A 2 x 2 pixel picture.
    void Picture(GrCont& gc);
    // A table of the given column widths; each row a list of cell texts.
    BlQKTagTable* Table(const std::vector<i32>& widths, const std::vector<std::vector<std::string>>& rows,
                        u8 cellAlignment = 0);
    // The frame, one paragraph of text, the frame end ("" gives the empty
    // document of a new file: default style, no content).
    void OneParagraphDocument(const std::string& text);

    DataQK& doc;
    CharStyle face;
    std::vector<BlQKTagTableCell*> cells;
};

// The records of every element between the frame tags (type byte and
// payload, as stored), as bytes.
std::string RecordsBetweenFrameTags(const DataQK& document);
// The same as space-separated lower-case hex pairs ("52 00 00 53").
std::string Hex(const std::string& bytes);
